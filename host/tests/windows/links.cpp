/*
 * Makes scratch folders and links for the tests and removes them at the end of the run. A link is
 * made in one of three ways: through a Unix shell under Wine, as a junction for a folder, or as a
 * symbolic link for a file. The scratch folders share one parent, so a single tree removal clears
 * them, and that removal deletes links without entering them.
 */
#include "links.h"

#include <windows.h>
#include <winioctl.h>

#include <cstring>
#include <vector>

namespace orvalis::test {

namespace {

std::wstring parentOf(const std::wstring& path) { return path.substr(0, path.find_last_of(L"\\/")); }

void removeTree(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    DeleteFileW(path.c_str());  // a dangling link
    return;
  }
  // A reparse point is kept out of this branch, or the recursion would empty the folder a link
  // points to.
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
    WIN32_FIND_DATAW entry;
    HANDLE find = FindFirstFileW((path + L"\\*").c_str(), &entry);
    if (find != INVALID_HANDLE_VALUE) {
      do {
        const std::wstring name = entry.cFileName;
        if (name != L"." && name != L"..") removeTree(path + L"\\" + name);
      } while (FindNextFileW(find, &entry));
      FindClose(find);
    }
    RemoveDirectoryW(path.c_str());
  } else if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
    RemoveDirectoryW(path.c_str());  // a junction: the link only
  } else {
    // A read-only file cannot be deleted, so its attributes are reset first.
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(path.c_str());
  }
}

using UnixName = char*(__cdecl*)(const wchar_t*);

// Looks the converter up at run time, as it exists under Wine and not on Windows. An empty result
// means there is no converter or it failed; the returned name lives on the process heap and is
// freed here.
std::string unixPath(const std::wstring& path) {
  auto convert = reinterpret_cast<UnixName>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32"), "wine_get_unix_file_name")));
  if (!convert) return {};
  char* name = convert(path.c_str());
  if (!name) return {};
  std::string out = name;
  HeapFree(GetProcessHeap(), 0, name);
  return out;
}

// Wine runs a Unix program when asked to start one; it cannot be waited for,
// so it leaves a marker file after the link, and a change notification on
// the folder says when to look.
bool makeUnixLink(const std::wstring& link, const std::wstring& target) {
  const std::wstring marker = link + L".made";
  const std::string l = unixPath(link), t = unixPath(target), m = unixPath(marker);
  if (l.empty() || t.empty() || m.empty()) return false;
  // The && leaves the marker unmade when ln fails. With -n, an existing link to a folder is
  // replaced rather than entered.
  const std::string script = "ln -sfn '" + t + "' '" + l + "' && : > '" + m + "'";
  std::wstring command = L"/bin/sh -c \"" + std::wstring(script.begin(), script.end()) + L"\"";
  // Set up before the shell starts, so a marker made quickly is not missed.
  HANDLE change = FindFirstChangeNotificationW(parentOf(link).c_str(), FALSE, FILE_NOTIFY_CHANGE_FILE_NAME);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(L"/bin/sh", command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process)) {
    FindCloseChangeNotification(change);
    return false;
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  const DWORD deadline = GetTickCount() + 10000;
  while (GetFileAttributesW(marker.c_str()) == INVALID_FILE_ATTRIBUTES) {
    // The signed difference stays right when the tick count wraps: a deadline of 5 seen at
    // 0xFFFFFFFB leaves 10 ms.
    const LONG left = LONG(deadline - GetTickCount());
    if (left <= 0) break;
    // Waits at most 200 ms a round, so the marker is looked for again even if no notification
    // comes.
    WaitForSingleObject(change, DWORD(left) < 200 ? DWORD(left) : 200);
    FindNextChangeNotification(change);
  }
  FindCloseChangeNotification(change);
  // Deleting the marker doubles as the test for it: this fails if the wait ran out.
  const bool made = DeleteFileW(marker.c_str()) != 0;
  return made;
}

bool makeJunction(const std::wstring& link, const std::wstring& target) {
  if (!CreateDirectoryW(link.c_str(), nullptr)) return false;
  // Backup semantics are needed to open a folder at all, and the other flag opens the folder's own
  // reparse point rather than its target.
  HANDLE handle = CreateFileW(link.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  // A mount-point reparse buffer: tag, data length, then the substitute
  // ("\??\C:\...") and print names, each NUL-terminated.
  const std::wstring substitute = L"\\??\\" + target;
  // Lengths are in bytes, two per character, without the closing NULs. For the target C:\t they
  // are 16 and 8, the buffer is 44 bytes and the data length 36.
  const size_t subBytes = substitute.size() * 2, printBytes = target.size() * 2;
  std::vector<BYTE> buffer(8 + 8 + subBytes + 2 + printBytes + 2);
  const WORD dataLength = WORD(buffer.size() - 8);
  const DWORD tag = IO_REPARSE_TAG_MOUNT_POINT;
  // Offset and length of the substitute name, then of the print name. For C:\t that is 0, 16, 18,
  // 8.
  const WORD offsets[4] = {0, WORD(subBytes), WORD(subBytes + 2), WORD(printBytes)};
  std::memcpy(buffer.data(), &tag, 4);
  std::memcpy(buffer.data() + 4, &dataLength, 2);
  std::memcpy(buffer.data() + 8, offsets, 8);
  std::memcpy(buffer.data() + 16, substitute.c_str(), subBytes);
  std::memcpy(buffer.data() + 16 + subBytes + 2, target.c_str(), printBytes);
  DWORD returned = 0;
  const BOOL ok = DeviceIoControl(handle, FSCTL_SET_REPARSE_POINT, buffer.data(), DWORD(buffer.size()),
                                  nullptr, 0, &returned, nullptr);
  CloseHandle(handle);
  // Takes away the plain folder, so a failed call does not leave one where a link was expected.
  if (!ok) RemoveDirectoryW(link.c_str());
  return ok != 0;
}

}  // namespace

bool runningOnWine() { return GetProcAddress(GetModuleHandleW(L"ntdll"), "wine_get_version") != nullptr; }

// One folder for this run's scratch folders: process ids come round again.
const std::wstring& runFolder() {
  static const std::wstring folder = [] {
    wchar_t temp[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, temp);
    std::wstring path = std::wstring(temp, length) + L"orvalis-tests-" +
                        std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(GetTickCount64());
    CreateDirectoryW(path.c_str(), nullptr);
    return path;
  }();
  return folder;
}

std::wstring scratchFolder(const std::wstring& name) {
  // The running number lets two tests ask for the same name and still get separate folders.
  static int made = 0;
  std::wstring path = runFolder() + L"\\" + std::to_wstring(++made) + L"-" + name;
  CreateDirectoryW(path.c_str(), nullptr);
  return path;
}

void removeScratchFolders() { removeTree(runFolder()); }

bool makeLink(const std::wstring& link, const std::wstring& target, bool folder) {
  if (runningOnWine()) return makeUnixLink(link, target);
  if (folder) return makeJunction(link, target);
  return CreateSymbolicLinkW(link.c_str(), target.c_str(), SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE) != 0;
}

}  // namespace orvalis::test
