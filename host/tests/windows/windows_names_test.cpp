/*
 * Checks which strings count as a full folder path and which as a plain file name. The
 * reserved-name lists run through both name checks, since a reserved name must never be plain,
 * while the last test covers names refused as plain for other reasons.
 */
#include <gtest/gtest.h>

#include "platform/windows/win32/win_names.h"

using namespace orvalis::win;

TEST(WindowsNames, FullFolderPaths) {
  struct Case {
    const wchar_t* path;
    bool full;
  };
  for (const Case& c : {
           Case{L"C:\\Archive", true},
           Case{L"d:/media/archive", true},
           Case{L"C:\\", true},
           Case{L"\\\\server\\share", true},
           Case{L"\\\\server\\share\\archive", true},
           Case{L"\\\\?\\C:\\Archive", true},
           Case{L"\\\\?\\UNC\\server\\share\\x", true},
           Case{L"C:", false},         // the drive's current folder
           Case{L"C:Archive", false},  // relative to that
           Case{L"\\Archive", false},  // relative to the current drive
           Case{L"Archive", false},
           Case{L"/home/ann", false},
           Case{L"\\\\server", false},  // a server without a share
           Case{L"\\\\server\\", false},
           Case{L"\\\\\\share", false},
           Case{L"", false},
       }) {
    // Wide text can't be streamed into the narrow message, so a failing row is known by its
    // length: "C:Archive" shows as 9 chars.
    EXPECT_EQ(isFullFolderPath(c.path), c.full) << std::wstring(c.path).size() << " chars: " << c.full;
  }
}

TEST(WindowsNames, ReservedNames) {
  // Case and extension don't matter, and superscript digits count as port digits. Names ending in
  // a dot or space are refused too, as Win32 drops those endings.
  for (const wchar_t* name :
       {L"CON", L"con", L"PRN", L"AUX", L"NUL", L"nul.txt", L"NUL .txt", L"COM1", L"com9.log", L"LPT0",
        L"COM\u00B9", L"LPT\u00B3.x", L"CONIN$", L"conout$", L"name.", L"name ", L"..."}) {
    EXPECT_TRUE(isReservedName(name)) << "refused: index " << std::wstring(name).size();
    EXPECT_FALSE(isPlainName(name));
  }
  // Near misses: COM10 has a digit too many, COM has none, and xCON only ends in a device name.
  for (const wchar_t* name : {L"CONSOLE", L"NULL.txt", L"COM10", L"COM", L"LPTX", L"xCON", L"con-1",
                              L".hidden", L"a.b.c", L"Recordings", L"10-15-00_42.webm"}) {
    EXPECT_FALSE(isReservedName(name));
    EXPECT_TRUE(isPlainName(name));
  }
}

TEST(WindowsNames, PlainNamesStayInTheirFolder) {
  for (const wchar_t* name : {L"", L".", L"..", L"a\\b", L"a/b", L"file:stream", L"C:"})
    EXPECT_FALSE(isPlainName(name));
  // The explicit length 3 keeps the embedded null in the view; built from the pointer alone, it
  // would end after "a".
  EXPECT_FALSE(isPlainName(std::wstring_view(L"a\0b", 3)));
}
