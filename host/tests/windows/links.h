#pragma once
// Test fixtures: links and scratch folders.

#include <string>

namespace orvalis::test {

// A fresh, empty folder under the temporary folder.
std::wstring scratchFolder(const std::wstring& name);

// Makes `link` a symbolic link to `target` (which need not exist). Under Wine,
// whose CreateSymbolicLinkW makes nothing, the link is a Unix one, which Wine
// shows as a reparse point; on Windows a folder gets a junction and a file a
// symbolic link. False when the system allows neither.
bool makeLink(const std::wstring& link, const std::wstring& target, bool folder);

bool runningOnWine();

// Removes every scratch folder of this run (links as links).
void removeScratchFolders();

}  // namespace orvalis::test
