#pragma once
// A file read or written in blocks (setup's copies), by a DOS-style or native name.
#include <cstddef>
#include <string>

namespace platform {

// A file opened for reading or created anew; closed when it goes.
class BlockFile {
 public:
  BlockFile() = default;
  ~BlockFile();
  BlockFile(const BlockFile&) = delete;
  BlockFile& operator=(const BlockFile&) = delete;

  bool OpenRead(const std::string& path);
  // Creates or truncates the file with the permission bits given (a running program that
  // cannot be overwritten in place is replaced by a new file of the same name).
  bool Create(const std::string& path, unsigned mode);
  // The permission bits of the open file; 0644 when they cannot be read.
  unsigned Mode() const;
  // Bytes read or written; -1 on an error.
  long Read(char* buffer, size_t count);
  long Write(const char* buffer, size_t count);
  // False when closing reported an error (a write that failed late).
  bool Close();

 private:
  int fd_ = -1;
};

}  // namespace platform
