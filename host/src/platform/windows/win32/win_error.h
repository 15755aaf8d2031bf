#pragma once
// Win32 error codes and their texts. This folder uses only the C++ standard
// library in its headers, so the Qt side of the Windows layer (one folder up)
// can include it anywhere, and the folder builds and is tested on its own.

#include <cstdint>
#include <string>
#include <string_view>

namespace orvalis::win {

// A GetLastError value; 0 is success.
using ErrorCode = std::uint32_t;
inline constexpr ErrorCode kOk = 0;

// A link or junction stood where the archive allows none. Its text says the
// name could not be resolved, which is what happened: we refused to.
ErrorCode linkRefused();

// Nothing has the name asked for (ERROR_FILE_NOT_FOUND).
inline constexpr ErrorCode kNameMissing = 2;

// The system's description of `code` in UTF-8, without the trailing line
// break; "system error N" when the system has none.
std::string errorText(ErrorCode code);

// UTF-16 <-> UTF-8.
std::wstring widen(std::string_view utf8);
std::string narrow(std::wstring_view utf16);

}  // namespace orvalis::win
