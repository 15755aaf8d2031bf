#include "platform/windows/win32/win_files.h"

#include <windows.h>
// after windows.h, which it needs
#include <bcrypt.h>

#include "platform/windows/win32/win_names.h"

namespace orvalis::win {

namespace {

// Win32 calls want NUL-terminated strings.
std::wstring z(std::wstring_view text) { return std::wstring(text); }

std::wstring join(std::wstring_view folder, std::wstring_view name) {
  std::wstring out(folder);
  if (!out.empty() && out.back() != L'\\' && out.back() != L'/') out += L'\\';
  out += name;
  return out;
}

class Handle {
 public:
  explicit Handle(HANDLE h = INVALID_HANDLE_VALUE) : h_(h) {}
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle() {
    if (valid()) CloseHandle(h_);
  }
  void reset(HANDLE h) {
    if (valid()) CloseHandle(h_);
    h_ = h;
  }
  bool valid() const { return h_ != INVALID_HANDLE_VALUE && h_ != nullptr; }
  HANDLE get() const { return h_; }
  HANDLE release() {
    HANDLE h = h_;
    h_ = INVALID_HANDLE_VALUE;
    return h;
  }
  // Closes now, so that a late write error is reported.
  bool close() { return CloseHandle(release()) != 0; }

 private:
  HANDLE h_;
};

// Where the object behind `handle` really is ("\\?\C:\..."), links resolved.
std::wstring finalPath(HANDLE handle) {
  std::wstring path(MAX_PATH, L'\0');
  DWORD length = GetFinalPathNameByHandleW(handle, path.data(), DWORD(path.size()), FILE_NAME_NORMALIZED);
  if (length >= path.size()) {
    path.resize(length + 1);
    length = GetFinalPathNameByHandleW(handle, path.data(), DWORD(path.size()), FILE_NAME_NORMALIZED);
  }
  path.resize(length < path.size() ? length : 0);
  return path;
}

bool sameName(std::wstring_view a, std::wstring_view b) {
  return CompareStringOrdinal(a.data(), int(a.size()), b.data(), int(b.size()), TRUE) == CSTR_EQUAL;
}

// Whether `handle`, opened as `name` in the folder whose real place is
// `folderFinal`, is something other than that entry itself: a reparse point
// (junction or link), or an object somewhere else. Windows answers the first
// through the handle; Wine shows its links as reparse points only through
// the name, and for links to files not at all, but resolves them in the
// handle's final path. The name still names the handle's object, since
// nothing below the archive folder can be renamed while we hold it.
bool isLinked(HANDLE handle, const std::wstring& path, std::wstring_view folderFinal,
              std::wstring_view name) {
  FILE_ATTRIBUTE_TAG_INFO info{};
  if (GetFileInformationByHandleEx(handle, FileAttributeTagInfo, &info, sizeof info) &&
      (info.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
    return true;
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return true;
  const std::wstring real = finalPath(handle);
  if (real.size() != folderFinal.size() + 1 + name.size()) return true;
  return !sameName(std::wstring_view(real).substr(0, folderFinal.size()), folderFinal) ||
         real[folderFinal.size()] != L'\\' ||
         !sameName(std::wstring_view(real).substr(folderFinal.size() + 1), name);
}

// A folder opened as itself, not through a link, without delete sharing.
Handle openFolderPinned(const std::wstring& path, DWORD flags) {
  return Handle(CreateFileW(path.c_str(), FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES | SYNCHRONIZE,
                            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            FILE_FLAG_BACKUP_SEMANTICS | flags, nullptr));
}

bool isFolderHandle(HANDLE handle) {
  FILE_BASIC_INFO info{};
  return GetFileInformationByHandleEx(handle, FileBasicInfo, &info, sizeof info) &&
         (info.FileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

ErrorCode writeAll(HANDLE file, std::string_view data) {
  while (!data.empty()) {
    const DWORD chunk = data.size() > (1u << 30) ? (1u << 30) : DWORD(data.size());
    DWORD written = 0;
    if (!WriteFile(file, data.data(), chunk, &written, nullptr)) return GetLastError();
    data.remove_prefix(written);
  }
  return kOk;
}

// SHA-256 over everything `file` yields, through the system's CNG provider.
ErrorCode digestHandle(HANDLE file, Digest& out) {
  BCRYPT_ALG_HANDLE algorithm = nullptr;
  BCRYPT_HASH_HANDLE hash = nullptr;
  if (BCryptOpenAlgorithmProvider(&algorithm, BCRYPT_SHA256_ALGORITHM, nullptr, 0) != 0)
    return ERROR_NOT_SUPPORTED;
  ErrorCode error = kOk;
  if (BCryptCreateHash(algorithm, &hash, nullptr, 0, nullptr, 0, 0) != 0) error = ERROR_NOT_SUPPORTED;
  std::string buffer(size_t(1) << 20, '\0');
  std::uint64_t size = 0;
  while (error == kOk) {
    DWORD read = 0;
    if (!ReadFile(file, buffer.data(), DWORD(buffer.size()), &read, nullptr)) {
      error = GetLastError();
      break;
    }
    if (read == 0) break;
    BCryptHashData(hash, reinterpret_cast<PUCHAR>(buffer.data()), read, 0);
    size += read;
  }
  unsigned char digest[32];
  if (error == kOk && BCryptFinishHash(hash, digest, sizeof digest, 0) != 0) error = ERROR_NOT_SUPPORTED;
  if (hash) BCryptDestroyHash(hash);
  BCryptCloseAlgorithmProvider(algorithm, 0);
  if (error != kOk) return error;
  static const char hex[] = "0123456789abcdef";
  out.size = size;
  out.sha256.clear();
  for (unsigned char byte : digest) {
    out.sha256 += hex[byte >> 4];
    out.sha256 += hex[byte & 15];
  }
  return kOk;
}

}  // namespace

Folder::Folder(std::wstring path, std::wstring finalPath, std::vector<void*> pinned)
    : path_(std::move(path)), final_(std::move(finalPath)), pinned_(std::move(pinned)) {}

Folder::~Folder() {
  for (auto it = pinned_.rbegin(); it != pinned_.rend(); ++it) CloseHandle(*it);
}

ErrorCode Folder::writeFreshFile(std::wstring_view name, std::string_view data, bool flush) {
  if (!isPlainName(name)) return ERROR_INVALID_NAME;
  const std::wstring path = join(path_, name);
  // Never open through what is there: a plain file is removed (through a
  // handle to it, so exactly what was checked goes) and the name made anew.
  {
    Handle there(CreateFileW(path.c_str(), DELETE | FILE_READ_ATTRIBUTES,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                             FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (there.valid()) {
      if (isLinked(there.get(), path, final_, name)) return linkRefused();
      FILE_BASIC_INFO basic{};
      if (!GetFileInformationByHandleEx(there.get(), FileBasicInfo, &basic, sizeof basic))
        return GetLastError();
      if (basic.FileAttributes & FILE_ATTRIBUTE_DIRECTORY) return ERROR_ACCESS_DENIED;
      FILE_DISPOSITION_INFO gone{TRUE};
      if (!SetFileInformationByHandle(there.get(), FileDispositionInfo, &gone, sizeof gone))
        return GetLastError();
    } else if (GetLastError() != ERROR_FILE_NOT_FOUND) {
      return GetLastError();
    }
  }
  Handle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                          FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!file.valid()) {
    const ErrorCode error = GetLastError();
    // Something came to be there after the look above, or a dangling link
    // stood there that the look could not see.
    return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ? linkRefused() : error;
  }
  // A write that fails once the file exists (a full disk) takes the file away again.
  ErrorCode result = writeAll(file.get(), data);
  if (result == kOk && flush && !FlushFileBuffers(file.get())) result = GetLastError();
  if (!file.close() && result == kOk) result = GetLastError();
  if (result != kOk) DeleteFileW(path.c_str());
  return result;
}

ErrorCode Folder::rename(std::wstring_view from, std::wstring_view to) {
  if (!isPlainName(from) || !isPlainName(to)) return ERROR_INVALID_NAME;
  return renameFile(join(path_, from), join(path_, to));
}

ErrorCode Folder::remove(std::wstring_view name) {
  if (!isPlainName(name)) return ERROR_INVALID_NAME;
  return removeFile(join(path_, name));
}

ErrorCode Folder::digest(std::wstring_view name, Digest& out) {
  if (!isPlainName(name)) return ERROR_INVALID_NAME;
  const std::wstring path = join(path_, name);
  Handle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                          FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!file.valid()) return GetLastError();
  if (isLinked(file.get(), path, final_, name)) return linkRefused();
  return digestHandle(file.get(), out);
}

ErrorCode openBelow(std::wstring_view root, const std::vector<std::wstring>& segments,
                    std::unique_ptr<Folder>& out) {
  for (const std::wstring& segment : segments)
    if (!isPlainName(segment)) return ERROR_INVALID_NAME;
  std::vector<void*> pinned;
  auto unpin = [&pinned] {
    for (auto it = pinned.rbegin(); it != pinned.rend(); ++it) CloseHandle(*it);
  };
  std::wstring path(root);
  // The archive folder itself may be a link: it is opened through it.
  Handle top = openFolderPinned(path, 0);
  if (!top.valid()) return GetLastError();
  if (!isFolderHandle(top.get())) return ERROR_DIRECTORY;
  std::wstring real = finalPath(top.get());
  if (real.empty()) return GetLastError();
  pinned.push_back(top.release());
  for (const std::wstring& segment : segments) {
    path = join(path, segment);
    // Opened before anything is made, so a link on the way refuses with
    // nothing created.
    Handle next = openFolderPinned(path, FILE_FLAG_OPEN_REPARSE_POINT);
    if (!next.valid() && GetLastError() == ERROR_FILE_NOT_FOUND) {
      const bool made = CreateDirectoryW(path.c_str(), nullptr);
      const ErrorCode makeError = made ? kOk : GetLastError();
      next.reset(openFolderPinned(path, FILE_FLAG_OPEN_REPARSE_POINT).release());
      // Neither made nor opened: a dangling link holds the name.
      if (!next.valid() && makeError == ERROR_ALREADY_EXISTS && GetLastError() == ERROR_FILE_NOT_FOUND) {
        unpin();
        return linkRefused();
      }
    }
    if (!next.valid()) {
      const ErrorCode error = GetLastError();
      unpin();
      return error;
    }
    if (isLinked(next.get(), path, real, segment)) {
      unpin();
      return linkRefused();
    }
    real = finalPath(next.get());
    if (!isFolderHandle(next.get())) {
      unpin();
      return ERROR_DIRECTORY;
    }
    pinned.push_back(next.release());
  }
  out = std::make_unique<Folder>(std::move(path), std::move(real), std::move(pinned));
  return kOk;
}

bool isDirectory(std::wstring_view path) {
  const DWORD attributes = GetFileAttributesW(z(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

ErrorCode makeFolders(std::wstring_view path) {
  if (path.empty()) return ERROR_PATH_NOT_FOUND;
  const std::wstring p = z(path);
  if (CreateDirectoryW(p.c_str(), nullptr)) return kOk;
  const ErrorCode error = GetLastError();
  if (error == ERROR_ALREADY_EXISTS) return isDirectory(path) ? kOk : error;
  if (error != ERROR_PATH_NOT_FOUND) return error;
  std::wstring_view parent = path;
  while (!parent.empty() && (parent.back() == L'\\' || parent.back() == L'/')) parent.remove_suffix(1);
  const size_t cut = parent.find_last_of(L"\\/");
  if (cut == std::wstring_view::npos || cut == 0) return error;
  parent = parent.substr(0, cut);
  // A drive root ("C:") or share root cannot be made; its absence is the answer.
  if (parent.size() <= 2 || parent == path) return error;
  if (const ErrorCode made = makeFolders(parent); made != kOk) return made;
  // Another process may have made it meanwhile; that is fine too.
  if (CreateDirectoryW(p.c_str(), nullptr) || (GetLastError() == ERROR_ALREADY_EXISTS && isDirectory(path)))
    return kOk;
  return GetLastError();
}

ErrorCode writeWholeFile(std::wstring_view path, std::string_view data, bool flush) {
  Handle file(
      CreateFileW(z(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.valid()) return GetLastError();
  if (const ErrorCode written = writeAll(file.get(), data); written != kOk) return written;
  if (flush && !FlushFileBuffers(file.get())) return GetLastError();
  if (!file.close()) return GetLastError();
  return kOk;
}

ErrorCode renameFile(std::wstring_view from, std::wstring_view to) {
  if (!MoveFileExW(z(from).c_str(), z(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return GetLastError();
  return kOk;
}

ErrorCode removeFile(std::wstring_view path) {
  if (!DeleteFileW(z(path).c_str())) return GetLastError();
  return kOk;
}

ErrorCode readWholeFile(std::wstring_view path, std::string& out) {
  Handle file(CreateFileW(z(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                          FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!file.valid()) return GetLastError();
  out.clear();
  char buffer[65536];
  for (;;) {
    DWORD read = 0;
    if (!ReadFile(file.get(), buffer, sizeof buffer, &read, nullptr)) return GetLastError();
    if (read == 0) return kOk;
    out.append(buffer, read);
  }
}

ErrorCode freeBytes(std::wstring_view folder, std::uint64_t& out) {
  ULARGE_INTEGER available{};
  if (!GetDiskFreeSpaceExW(z(folder).c_str(), &available, nullptr, nullptr)) return GetLastError();
  out = available.QuadPart;
  return kOk;
}

}  // namespace orvalis::win
