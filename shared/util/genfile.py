"""What the table generators share: writing an output file whole.

A generator writes through a temporary file beside the output and renames
it into place, so a reader (the build) sees the old file or the new one,
never a part of one.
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
