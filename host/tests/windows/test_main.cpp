// The Windows layer's tests. The binary also plays a second start of the
// program for the hand-over tests: `--instance-child <mutex> <pipe> <message>`
// claims and exits with the role it got.
#include <gtest/gtest.h>
#include <windows.h>
// after windows.h, which it needs
#include <shellapi.h>

#include <cstring>

#include "links.h"
#include "platform/windows/win32/win_error.h"
#include "platform/windows/win32/win_instance.h"

int main(int argc, char** argv) {
  if (argc == 5 && std::strcmp(argv[1], "--instance-child") == 0) {
    // The wide command line: argv is in the ANSI code page.
    int count = 0;
    wchar_t** args = CommandLineToArgvW(GetCommandLineW(), &count);
    orvalis::win::InstanceChannel channel(args[2], args[3]);
    return int(channel.claim(orvalis::win::narrow(args[4])));
  }
  testing::InitGoogleTest(&argc, argv);
  const int failed = RUN_ALL_TESTS();
  orvalis::test::removeScratchFolders();
  return failed;
}
