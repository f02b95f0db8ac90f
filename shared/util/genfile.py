"""What the table generators share: writing an output file whole, and only
when its text changed.

A generator writes through a temporary file beside the output and renames
it into place, so a reader (the build) sees the old file or the new one,
never a part of one. An output whose text is already the new text is left
as it is, with its time: the build then finds nothing behind it to redo.
"""

import os
import tempfile


def write_replacing(directory, name, text):
    """Writes `text` as directory/name, readable by all, through a rename."""
    fd, tmp = tempfile.mkstemp(dir=directory, prefix='.' + name + '.')
    try:
        with os.fdopen(fd, 'w') as f:
            f.write(text)
        os.chmod(tmp, 0o644)
        os.replace(tmp, os.path.join(directory, name))
    except BaseException:
        os.unlink(tmp)
        raise


def write_if_changed(directory, name, text):
    """Writes `text` as directory/name unless the file holds it already;
    returns whether it wrote."""
    try:
        with open(os.path.join(directory, name)) as f:
            if f.read() == text:
                return False
    except (FileNotFoundError, UnicodeDecodeError):
        pass
    write_replacing(directory, name, text)
    return True
