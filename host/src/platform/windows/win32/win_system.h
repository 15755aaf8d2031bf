#pragma once
// Per-user places and names on Windows.

#include <string>

#include "platform/windows/win32/win_error.h"

namespace orvalis::win {

// The user's roaming application-data folder (the known folder), not created here.
ErrorCode roamingAppData(std::wstring& out);

// COMPUTERNAME when set and valid UTF-16, else the system's computer name,
// else "this computer".
std::wstring deviceName();

// Whether `text` is valid UTF-16 (no surrogate without its partner).
bool isValidUtf16(std::wstring_view text);

}  // namespace orvalis::win
