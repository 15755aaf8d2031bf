/*
 * Turns system error codes into UTF-8 text and converts strings between UTF-8 and UTF-16;
 * errorText passes its result through narrow, since it asks the system for wide text.
 */
#include "platform/windows/win32/win_error.h"

#include <windows.h>

namespace orvalis::win {

ErrorCode linkRefused() { return ERROR_CANT_RESOLVE_FILENAME; }

std::string errorText(ErrorCode code) {
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
      code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring message = length ? std::wstring(text, length) : std::wstring();
  if (text) LocalFree(text);
  // "Access is denied.\r\n" becomes "Access is denied."; a text of nothing but blanks ends up
  // empty and gets the numbered form below.
  while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' || message.back() == L' '))
    message.pop_back();
  if (message.empty()) return "system error " + std::to_string(code);
  return narrow(message);
}

std::wstring widen(std::string_view utf8) {
  if (utf8.empty()) return {};
  // This call only measures. The explicit length leaves out a terminator, so n is exactly the size
  // of the result.
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
  std::wstring out(size_t(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), out.data(), n);
  return out;
}

std::string narrow(std::wstring_view utf16) {
  if (utf16.empty()) return {};
  const int n =
      WideCharToMultiByte(CP_UTF8, 0, utf16.data(), int(utf16.size()), nullptr, 0, nullptr, nullptr);
  std::string out(size_t(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, utf16.data(), int(utf16.size()), out.data(), n, nullptr, nullptr);
  return out;
}

}  // namespace orvalis::win
