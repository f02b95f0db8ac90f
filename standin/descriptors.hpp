// Descriptors and whole writes and reads on them, for the stand-ins'
// toolkit: a scope's own descriptor, writes that go on until all is
// written, a copy from one descriptor to another. Where an output goes is
// place_output.hpp's; nothing here reports, and nothing ends the process.
#pragma once

#include <cstddef>
#include <signal.h>
#include <string>
#include <unistd.h>

namespace standin {

// Owns a file descriptor for the lifetime of a scope (-1: none).
class Descriptor {
public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor &) = delete;
  Descriptor &operator=(const Descriptor &) = delete;
  ~Descriptor() {
    if (fd_ >= 0)
      ::close(fd_);
  }
  int get() const { return fd_; }

private:
  int fd_;
};

// The text of errno now.
std::string errno_text();

// Holds SIGXFSZ ignored for its scope: a write past the file-size limit
// fails and is reported rather than ending the stand-in by the signal with
// its file left behind.
class FileSizeSignalIgnored {
public:
  FileSizeSignalIgnored();
  FileSizeSignalIgnored(const FileSizeSignalIgnored &) = delete;
  FileSizeSignalIgnored &operator=(const FileSizeSignalIgnored &) = delete;
  ~FileSizeSignalIgnored();

private:
  struct sigaction saved_ {};
};

// Writes all of `size` bytes to fd, again after an interruption; false
// with errno set when it cannot.
bool write_all(int fd, const char *data, size_t size);

// Reads all of `size` bytes; false at the end of the input or on a
// failure.
bool read_all(int fd, void *data, size_t size);

// How a copy from one descriptor to another ended.
enum class Pour { done, read_failed, write_failed };

// Copies everything in_fd holds to out_fd; errno is set on a failure.
Pour pour(int in_fd, int out_fd);

// Prints a file's text to out_fd (a helper's kept messages); there is
// nothing to say when that fails.
void print_file(const std::string &path, int out_fd);

} // namespace standin
