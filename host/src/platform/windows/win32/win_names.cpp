#include "platform/windows/win32/win_names.h"

namespace orvalis::win {

namespace {

bool isSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }
bool isLetter(wchar_t c) { return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z'); }
wchar_t upper(wchar_t c) { return c >= L'a' && c <= L'z' ? wchar_t(c - L'a' + L'A') : c; }

bool equalsUpper(std::wstring_view text, std::wstring_view upperCase) {
  if (text.size() != upperCase.size()) return false;
  for (size_t i = 0; i < text.size(); ++i)
    if (upper(text[i]) != upperCase[i]) return false;
  return true;
}

// "server\share" followed by the end or a separator.
bool isShare(std::wstring_view rest) {
  const size_t server = rest.find_first_of(L"\\/");
  if (server == 0 || server == std::wstring_view::npos) return false;
  const std::wstring_view share = rest.substr(server + 1);
  return !share.empty() && !isSeparator(share[0]);
}

bool isDriveRoot(std::wstring_view path) {
  // "C:" and "C:dir" fail, as both depend on the drive's current folder.
  return path.size() >= 3 && isLetter(path[0]) && path[1] == L':' && isSeparator(path[2]);
}

}  // namespace

bool isFullFolderPath(std::wstring_view path) {
  if (path.find(L'\0') != std::wstring_view::npos) return false;
  // Must come before the share test, which would take "\\?\abc" for share "abc" on server "?".
  if (path.substr(0, 4) == L"\\\\?\\") {
    const std::wstring_view rest = path.substr(4);
    if (equalsUpper(rest.substr(0, 4), L"UNC\\")) return isShare(rest.substr(4));
    return isDriveRoot(rest);
  }
  if (isDriveRoot(path)) return true;
  if (path.size() > 2 && isSeparator(path[0]) && isSeparator(path[1])) return isShare(path.substr(2));
  return false;
}

bool isReservedName(std::wstring_view name) {
  if (name.empty()) return false;
  // Win32 drops trailing dots and spaces, so "a." would end up as "a".
  if (name.back() == L'.' || name.back() == L' ') return true;
  // The device name is what stands before the first dot, trailing spaces ignored.
  std::wstring_view base = name.substr(0, name.find(L'.'));
  while (!base.empty() && base.back() == L' ') base.remove_suffix(1);
  for (std::wstring_view device : {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$"})
    if (equalsUpper(base, device)) return true;
  // "com1.txt" is reserved, while "com10" has a base of five characters and passes.
  if (base.size() == 4 &&
      (equalsUpper(base.substr(0, 3), L"COM") || equalsUpper(base.substr(0, 3), L"LPT"))) {
    const wchar_t digit = base[3];
    // ¹ ² ³ count as digits to the device lookup.
    return (digit >= L'0' && digit <= L'9') || digit == L'\u00B9' || digit == L'\u00B2' || digit == L'\u00B3';
  }
  return false;
}

bool isPlainName(std::wstring_view name) {
  if (name.empty() || name == L"." || name == L"..") return false;
  // The explicit length of 4 keeps the NUL in the set; without it the literal would end there.
  if (name.find_first_of(std::wstring_view(L"\\/:\0", 4)) != std::wstring_view::npos) return false;
  return !isReservedName(name);
}

}  // namespace orvalis::win
