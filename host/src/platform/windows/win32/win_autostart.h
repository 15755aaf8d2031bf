#pragma once
// Start at sign-in on Windows: a value in the user's Run key whose data starts
// the program hidden. Windows' start-up settings switch an entry off without
// removing it, by a mark of the same name under StartupApproved\Run whose
// first byte is odd; such an entry is present but not in effect.

#include <string>
#include <vector>

#include "platform/windows/win32/win_error.h"

namespace orvalis::win {

inline constexpr wchar_t kRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
inline constexpr wchar_t kStartupApprovedKey[] =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\StartupApproved\\Run";

// A command line that starts `executable` with `arguments`, quoted as the C
// runtime splits command lines.
std::wstring commandLine(std::wstring_view executable, const std::vector<std::wstring>& arguments);

class RunEntry {
 public:
  // Keys are below HKEY_CURRENT_USER; tests give their own.
  RunEntry(std::wstring valueName, std::wstring command, std::wstring runKey = kRunKey,
           std::wstring approvedKey = kStartupApprovedKey);

  // Read afresh: the value is present and not switched off.
  ErrorCode isEnabled(bool& enabled) const;
  // Writes the value again and lifts a switch-off mark, so the entry is in effect.
  ErrorCode enable();
  ErrorCode disable();
  // The value's data as stored, for checks.
  ErrorCode storedCommand(std::wstring& out) const;

 private:
  std::wstring name_;
  std::wstring command_;
  std::wstring runKey_;
  std::wstring approvedKey_;
};

}  // namespace orvalis::win
