/*
 * Answers three questions about the machine and its user: where roaming data goes, what the
 * computer is called, and whether UTF-16 text is well formed. The name lookup uses the text check
 * to turn down a malformed environment value before it asks the system.
 */
#include "platform/windows/win32/win_system.h"

#include <windows.h>
// after windows.h, which they need
#include <knownfolders.h>
#include <shlobj.h>

namespace orvalis::win {

ErrorCode roamingAppData(std::wstring& out) {
  wchar_t* path = nullptr;
  const HRESULT result = SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_DEFAULT, nullptr, &path);
  if (FAILED(result)) {
    // The shell allocates the path, so it is released on both ways out; on success the text is
    // copied into `out` first.
    if (path) CoTaskMemFree(path);
    // An HRESULT made from a Win32 error carries it in its low word.
    return HRESULT_FACILITY(result) == FACILITY_WIN32 ? ErrorCode(HRESULT_CODE(result))
                                                      : ERROR_PATH_NOT_FOUND;
  }
  out = path;
  CoTaskMemFree(path);
  return kOk;
}

bool isValidUtf16(std::wstring_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const wchar_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF) {
      // The bound is tested before the next unit is read. D83D DE00 passes as one pair, while D83D
      // at the end of the text fails here.
      if (i + 1 >= text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF) return false;
      ++i;
    } else if (c >= 0xDC00 && c <= 0xDFFF) {
      return false;
    }
  }
  return true;
}

std::wstring deviceName() {
  // With no buffer the call returns the size including the terminating NUL; the second call
  // returns the length without it, so the resize drops that extra character.
  const DWORD needed = GetEnvironmentVariableW(L"COMPUTERNAME", nullptr, 0);
  if (needed > 0) {
    std::wstring value(needed, L'\0');
    const DWORD length = GetEnvironmentVariableW(L"COMPUTERNAME", value.data(), needed);
    value.resize(length);
    if (isValidUtf16(value)) return value;
  }
  wchar_t name[MAX_COMPUTERNAME_LENGTH + 1];
  DWORD size = MAX_COMPUTERNAME_LENGTH + 1;
  if (GetComputerNameW(name, &size) && size > 0) return std::wstring(name, size);
  return L"this computer";
}

}  // namespace orvalis::win
