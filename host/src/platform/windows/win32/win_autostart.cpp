/*
 * Manages a program's start at sign-in through two registry values of the same name under
 * HKEY_CURRENT_USER: the command under the Run key, and a mark under the approved key that can
 * switch it off. isEnabled() needs both to agree, so enable() and disable() change the command
 * first and then clear the mark. commandLine() builds a command string with its arguments quoted.
 */
#include "platform/windows/win32/win_autostart.h"

#include <windows.h>

namespace orvalis::win {

namespace {

// One argument as CommandLineToArgvW and the C runtime read it back:
// backslashes count only before a quote.
std::wstring quoteArgument(std::wstring_view arg) {
  // An empty argument must still be quoted, or it would vanish from the line; --minimized passes
  // unchanged.
  if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring_view::npos) return std::wstring(arg);
  std::wstring out = L"\"";
  size_t backslashes = 0;
  for (wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Before a quote the backslashes are doubled and one more escapes the quote: one backslash and
    // a quote become three and a quote. Before other characters the count stays as it was.
    out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    out += c;
  }
  // Trailing backslashes meet the closing quote, so they are doubled: one becomes two, or it would
  // escape that quote.
  out.append(backslashes * 2, L'\\');
  out += L'"';
  return out;
}

// Deleting what is not there counts as success, which makes a repeated disable() harmless.
ErrorCode ignoreMissing(LSTATUS status) {
  return status == ERROR_FILE_NOT_FOUND || status == ERROR_PATH_NOT_FOUND ? kOk : ErrorCode(status);
}

}  // namespace

std::wstring commandLine(std::wstring_view executable, const std::vector<std::wstring>& arguments) {
  // The program's own path is read up to the closing quote, without escapes.
  std::wstring line = L"\"" + std::wstring(executable) + L"\"";
  for (const std::wstring& arg : arguments) line += L" " + quoteArgument(arg);
  return line;
}

RunEntry::RunEntry(std::wstring valueName, std::wstring command, std::wstring runKey,
                   std::wstring approvedKey)
    : name_(std::move(valueName)),
      command_(std::move(command)),
      runKey_(std::move(runKey)),
      approvedKey_(std::move(approvedKey)) {}

ErrorCode RunEntry::storedCommand(std::wstring& out) const {
  DWORD bytes = 0;
  LSTATUS status =
      RegGetValueW(HKEY_CURRENT_USER, runKey_.c_str(), name_.c_str(),
                   RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND, nullptr, nullptr, &bytes);
  if (status != ERROR_SUCCESS) return ErrorCode(status);
  // The first call gave the size in bytes. For "ab" that is 6 with the terminator, so 3 characters
  // plus one spare; the resize below cuts back to 2.
  std::wstring value(bytes / sizeof(wchar_t) + 1, L'\0');
  bytes = DWORD(value.size() * sizeof(wchar_t));
  status = RegGetValueW(HKEY_CURRENT_USER, runKey_.c_str(), name_.c_str(),
                        RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND, nullptr, value.data(), &bytes);
  if (status != ERROR_SUCCESS) return ErrorCode(status);
  value.resize(wcsnlen(value.c_str(), value.size()));
  out = value;
  return kOk;
}

ErrorCode RunEntry::isEnabled(bool& enabled) const {
  std::wstring command;
  if (const ErrorCode read = storedCommand(command); read != kOk) {
    if (read != ERROR_FILE_NOT_FOUND) return read;
    enabled = false;
    return kOk;
  }
  BYTE mark[256] = {};
  DWORD bytes = sizeof mark;
  const LSTATUS status = RegGetValueW(HKEY_CURRENT_USER, approvedKey_.c_str(), name_.c_str(),
                                      RRF_RT_REG_BINARY, nullptr, mark, &bytes);
  if (status == ERROR_SUCCESS && bytes > 0) {
    // An odd first byte means switched off: 2 gives enabled, 3 gives disabled.
    enabled = (mark[0] & 1) == 0;
    return kOk;
  }
  // No mark, an empty one or one longer than the buffer leaves the entry enabled.
  if (status != ERROR_FILE_NOT_FOUND && status != ERROR_SUCCESS && status != ERROR_MORE_DATA)
    return ErrorCode(status);
  enabled = true;
  return kOk;
}

ErrorCode RunEntry::enable() {
  const LSTATUS written = RegSetKeyValueW(HKEY_CURRENT_USER, runKey_.c_str(), name_.c_str(), REG_SZ,
                                          command_.c_str(), DWORD((command_.size() + 1) * sizeof(wchar_t)));
  if (written != ERROR_SUCCESS) return ErrorCode(written);
  // A leftover odd mark would keep the entry off despite the new command.
  return ignoreMissing(RegDeleteKeyValueW(HKEY_CURRENT_USER, approvedKey_.c_str(), name_.c_str()));
}

ErrorCode RunEntry::disable() {
  // If this removal fails, the mark stays, so an entry that was switched off does not come back
  // on.
  if (const ErrorCode removed =
          ignoreMissing(RegDeleteKeyValueW(HKEY_CURRENT_USER, runKey_.c_str(), name_.c_str()));
      removed != kOk)
    return removed;
  return ignoreMissing(RegDeleteKeyValueW(HKEY_CURRENT_USER, approvedKey_.c_str(), name_.c_str()));
}

}  // namespace orvalis::win
