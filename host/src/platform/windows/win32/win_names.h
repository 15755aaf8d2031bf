#pragma once
// Which names and paths Windows treats specially. Pure functions: no system call.

#include <string_view>

namespace orvalis::win {

// A drive and a root ("C:\", "d:/") or a network share ("\\server\share"),
// also in the "\\?\" forms. "C:folder" and "\folder" are relative to
// something the user did not name, so they are not full.
bool isFullFolderPath(std::wstring_view path);

// Names that open a device instead of a file (CON, PRN, AUX, NUL, COM0-9,
// LPT0-9 and their superscript forms, CONIN$, CONOUT$), whatever the case and
// whatever follows a dot ("nul.txt" is NUL too), and names that Windows
// silently shortens (a trailing dot or space), so two archive paths would
// meet in one file.
bool isReservedName(std::wstring_view name);

// A single name that cannot leave its folder: not empty, not "." or "..", no
// separator, colon (streams) or NUL, and not reserved.
bool isPlainName(std::wstring_view name);

}  // namespace orvalis::win
