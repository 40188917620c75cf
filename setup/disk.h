#pragma once
// The folder and file services setup needs beyond platform/files.h: the current folder, making
// and entering folders, telling what a name is, and files read and written in blocks. Names
// are DOS-style or native; existing entries are found without regard to letter case.
#include <cstddef>
#include <string>

enum class EntryKind { None, File, Directory };

// The current folder as the system reports it, without a trailing separator except for the
// root; empty when it cannot be found.
std::string CurrentDirectory();
// One level: the parent must exist.
bool MakeDirectory(const std::string& path);
bool ChangeDirectory(const std::string& path);
EntryKind FindEntry(const std::string& path);
// True when both names exist and are the same file or folder (a link, another spelling).
bool SameEntry(const std::string& a, const std::string& b);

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
