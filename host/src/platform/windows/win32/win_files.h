#pragma once
// The archive store's file calls on Windows, in wide-character paths.
//
// Containment below the archive folder: every folder from the archive folder
// down is opened without following a reparse point (junction or symbolic
// link), checked to be a plain folder, and kept open without delete sharing
// until the write is over, so none of them can be renamed, removed or swapped
// for a link while the file is written through their path. The temporary
// file is always created new (CREATE_NEW), so it is never opened through
// something planted under its name.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/windows/win32/win_error.h"

namespace orvalis::win {

struct Digest {
  std::uint64_t size = 0;
  std::string sha256;  // lower-case hexadecimal
};

// A folder below the archive folder, held open with every folder above it.
class Folder {
 public:
  Folder(std::wstring path, std::wstring finalPath, std::vector<void*> pinned);
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;
  ~Folder();

  const std::wstring& path() const { return path_; }

  // Writes `name` afresh with `data`. A plain file of that name is removed
  // first; a link (even a dangling one), a folder or a reserved name refuses
  // the write and what is there stays as it is.
  ErrorCode writeFreshFile(std::wstring_view name, std::string_view data, bool flush);
  // Renames `from` over `to` (replacing a file there) and returns once the
  // change is on disk (MoveFileExW with write-through).
  ErrorCode rename(std::wstring_view from, std::wstring_view to);
  ErrorCode remove(std::wstring_view name);
  // Reads `name` in full, never through a link, and digests it.
  ErrorCode digest(std::wstring_view name, Digest& out);

 private:
  std::wstring path_;
  std::wstring final_;         // where it really is, as the system names it
  std::vector<void*> pinned_;  // HANDLEs, the archive folder first
};

// Opens `segments` below `root`, creating the missing folders. `root` is
// opened as named (the user chose it, a link included); a link or reserved
// name below it refuses with linkRefused() or ERROR_INVALID_NAME, before
// anything further is created.
ErrorCode openBelow(std::wstring_view root, const std::vector<std::wstring>& segments,
                    std::unique_ptr<Folder>& out);

// Whole-path calls, for places the user or the system named.
bool isDirectory(std::wstring_view path);
// Creates `path` and its missing parents; an existing folder is fine.
ErrorCode makeFolders(std::wstring_view path);
// Creates or truncates `path` and writes `data`; with `flush`, forces it to
// disk (FlushFileBuffers) before closing.
ErrorCode writeWholeFile(std::wstring_view path, std::string_view data, bool flush);
ErrorCode renameFile(std::wstring_view from, std::wstring_view to);
ErrorCode removeFile(std::wstring_view path);
ErrorCode readWholeFile(std::wstring_view path, std::string& out);
// Bytes this user may still write on the volume holding `folder`.
ErrorCode freeBytes(std::wstring_view folder, std::uint64_t& out);

}  // namespace orvalis::win
