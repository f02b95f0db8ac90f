// Putting an output in place under its name (place_output.hpp, and
// write_file and copy_stream of toolkit.hpp). The part being written is
// listed in run_files.hpp for a signal to take away, and named to a keeper
// that stands by through part_notes.hpp.

#include "place_output.hpp"

#include "descriptors.hpp"
#include "part_notes.hpp"
#include "run_files.hpp"
#include "signals.hpp"
#include "toolkit.hpp"
#include "util/new_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>

namespace standin {

namespace {

// Writes the content into fd; reports a failure.
bool write_content(std::string_view tool, const std::string &name, int fd,
                   const Content &content) {
  if (content.fd < 0) {
    if (write_all(fd, content.text.data(), content.text.size()))
      return true;
  } else {
    switch (pour(content.fd, fd)) {
    case Pour::done:
      return true;
    case Pour::read_failed:
      report(tool, "cannot read '" + std::string(content.from) +
                       "': " + errno_text());
      return false;
    case Pour::write_failed:
      break;
    }
  }
  report(tool, "cannot write '" + name + "': " + errno_text());
  return false;
}

// A file of the stand-in's own beside an output name, to be renamed over
// it: a short name of its own (so that it fits wherever the output's name
// does) that no other process can have made, removed unless it was put in
// place. It is made and published with the signals held, so that one that
// comes finds it to remove.
class Part {
public:
  Part(std::string_view tool, const std::string &name) {
    const auto slash = name.rfind('/');
    path_ = (slash == std::string::npos ? "" : name.substr(0, slash + 1)) +
            "." + std::string(tool) + "XXXXXX";
    sigset_t previous;
    ::sigprocmask(SIG_BLOCK, &routed_signals, &previous);
    fd_ = make_new_file(path_, note_part_name);
    const int made_errno = errno;
    if (fd_ >= 0) {
      placing_part = path_.c_str();
      note_part(path_, fd_);
    }
    ::sigprocmask(SIG_SETMASK, &previous, nullptr);
    errno = made_errno;
  }
  Part(const Part &) = delete;
  Part &operator=(const Part &) = delete;
  ~Part() {
    if (fd_ >= 0)
      ::close(fd_);
    remove_part();
    forget_part_notes();
  }
  bool made() const { return fd_ >= 0; }
  int fd() const { return fd_; }

  // Closes the file, whose last writes may fail only now; errno says why.
  bool close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

  bool rename_to(const std::string &name) {
    if (::rename(path_.c_str(), name.c_str()) != 0)
      return false;
    placing_part = nullptr;
    return true;
  }

private:
  std::string path_;
  int fd_ = -1;
};

// How putting an output in place by a file of its own ended: the
// directory may refuse a new file, or the old one's replacement (errno
// says which).
enum class Replaced { done, failed, refused };

// Writes the output beside its name and renames it over the name, so that
// a link is replaced and never written through, and a read-only file in a
// writable directory is replaced too. A run that a signal cuts short puts
// nothing in place.
Replaced replace_output(std::string_view tool, const std::string &name,
                        const Content &content) {
  Part part(tool, name);
  if (!part.made()) {
    if (errno == EACCES)
      return Replaced::refused;
    report(tool, "can't create " + name + ": " + errno_text());
    return Replaced::failed;
  }
  if (!write_content(tool, name, part.fd(), content))
    return Replaced::failed;
  if (!part.close()) {
    report(tool, "cannot write '" + name + "': " + errno_text());
    return Replaced::failed;
  }
  end_if_signalled();
  if (part.rename_to(name))
    return Replaced::done;
  end_if_signalled(); // pass_on took the part away
  // Another user's file in a sticky directory may be written, not replaced.
  if (errno == EPERM)
    return Replaced::refused;
  report(tool, "can't create " + name + ": " + errno_text());
  return Replaced::failed;
}

// Writes a name where it is: a device or a pipe, opened so that a pipe
// without a reader (or a socket) fails at once rather than waiting; or a
// regular file that a descriptor stands for or whose directory takes no
// new file, truncated as GNU as writes it then. A directory or a block
// device is refused.
bool write_in_place(std::string_view tool, const std::string &name, mode_t kind,
                    const Content &content) {
  const bool regular = S_ISREG(kind);
  if (S_ISDIR(kind) || S_ISBLK(kind)) {
    report(tool,
           "can't create " + name + ": " +
               (S_ISDIR(kind) ? std::strerror(EISDIR) : "Is a block device"));
    return false;
  }
  const Descriptor out(::open(name.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK |
                                                (regular ? O_TRUNC : 0) |
                                                O_CLOEXEC));
  struct stat found {};
  if (out.get() < 0 || ::fstat(out.get(), &found) != 0) {
    report(tool, "can't create " + name + ": " + errno_text());
    return false;
  }
  if (!regular && S_ISREG(found.st_mode)) {
    report(tool, "can't create " + name + ": it changed while it was opened");
    return false;
  }
  // Written as any output is once open: a reader that waits gets it all.
  ::fcntl(out.get(), F_SETFL, ::fcntl(out.get(), F_GETFL) & ~O_NONBLOCK);
  return write_content(tool, name, out.get(), content);
}

} // namespace

// Whether the name reaches its file through a descriptor of the process
// (/dev/stdout, /dev/fd/N, /proc/self/fd/N): it stands for that descriptor
// (standard output sent into a file), and renaming a file over it would
// replace the system's link, or fail, rather than write the descriptor.
bool names_a_descriptor(const std::string &name) {
  std::filesystem::path path = name;
  for (int hop = 0; hop < 40; ++hop) {
    std::error_code failed;
    const auto dir = std::filesystem::canonical(
        path.has_parent_path() ? path.parent_path() : ".", failed);
    struct statfs fs {};
    if (failed || ::statfs(dir.c_str(), &fs) != 0)
      return false;
    if (fs.f_type == PROC_SUPER_MAGIC)
      return true;
    const auto target = std::filesystem::read_symlink(path, failed);
    if (failed)
      return false;
    path = target.is_absolute() ? target : dir / target;
  }
  return false;
}

namespace {

// Whether the name is a symbolic link to a directory: gfortran replaces
// such a link by the file it writes, as it replaces any other link.
bool links_to_directory(const std::string &name) {
  struct stat link {};
  struct stat target {};
  return ::lstat(name.c_str(), &link) == 0 && S_ISLNK(link.st_mode) &&
         ::stat(name.c_str(), &target) == 0 && S_ISDIR(target.st_mode);
}

} // namespace

// Puts an output in place under the name it was given, in the form that
// suits what the name is (README.md): a regular file, or a name that is not
// there, is replaced by a new file, and anything else is written where it
// is or refused. A run already cut short by a signal writes nothing.
bool put_output(std::string_view tool, const std::string &name,
                const Content &content) {
  end_if_signalled();
  const FileSizeSignalIgnored no_size_signal;
  struct stat found {};
  const bool exists = ::stat(name.c_str(), &found) == 0;
  if (exists && !S_ISREG(found.st_mode) && !links_to_directory(name))
    return write_in_place(tool, name, found.st_mode, content);
  if (exists && S_ISREG(found.st_mode) && names_a_descriptor(name))
    return write_in_place(tool, name, found.st_mode, content);
  const off_t start =
      content.fd >= 0 ? ::lseek(content.fd, 0, SEEK_CUR) : off_t{0};
  switch (replace_output(tool, name, content)) {
  case Replaced::done:
    return true;
  case Replaced::failed:
    return false;
  case Replaced::refused:
    break;
  }
  const int refused_errno = errno;
  // The part may have taken the content already: it is read again.
  if (exists && content.fd >= 0 &&
      (start < 0 || ::lseek(content.fd, start, SEEK_SET) != start)) {
    report(tool, "can't create " + name + ": " + std::strerror(refused_errno));
    return false;
  }
  if (exists)
    return write_in_place(tool, name, found.st_mode, content);
  report(tool, "can't create " + name + ": " + std::strerror(refused_errno));
  return false;
}

bool write_file(std::string_view tool, const std::string &path,
                std::string_view text) {
  return put_output(tool, path, Content{.text = text});
}

bool copy_stream(std::string_view tool, const std::string &from,
                 const std::string &to) {
  const bool from_stdin = from == "-";
  const Descriptor in(from_stdin ? -1
                                 : ::open(from.c_str(), O_RDONLY | O_CLOEXEC));
  if (!from_stdin && in.get() < 0) {
    report(tool, "cannot read '" + from + "': " + errno_text());
    return false;
  }
  const Content content{{}, from_stdin ? STDIN_FILENO : in.get(), from};
  if (to.empty())
    return write_content(tool, "standard output", STDOUT_FILENO, content);
  return put_output(tool, to, content);
}

} // namespace standin
