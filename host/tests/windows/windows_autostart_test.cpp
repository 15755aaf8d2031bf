#include <gtest/gtest.h>
#include <windows.h>
// after windows.h, which it needs
#include <shellapi.h>

#include "platform/windows/win32/win_autostart.h"

using namespace orvalis::win;

namespace {

std::vector<std::wstring> splitBack(const std::wstring& line) {
  int count = 0;
  wchar_t** parts = CommandLineToArgvW(line.c_str(), &count);
  std::vector<std::wstring> out(parts, parts + count);
  LocalFree(parts);
  return out;
}

// A Run entry under its own value name, removed afterwards.
class WindowsAutostart : public testing::Test {
 protected:
  void TearDown() override {
    RegDeleteKeyValueW(HKEY_CURRENT_USER, kRunKey, name.c_str());
    RegDeleteKeyValueW(HKEY_CURRENT_USER, kStartupApprovedKey, name.c_str());
  }
  // What Windows' start-up settings write when the user switches the entry off.
  void switchOffInSettings() {
    const BYTE mark[12] = {0x03, 0, 0, 0, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x08};
    ASSERT_EQ(
        RegSetKeyValueW(HKEY_CURRENT_USER, kStartupApprovedKey, name.c_str(), REG_BINARY, mark, sizeof mark),
        ERROR_SUCCESS);
  }
  bool enabled(const RunEntry& entry) {
    bool on = true;
    EXPECT_EQ(entry.isEnabled(on), kOk);
    return on;
  }
  const std::wstring name = L"OrvalisTest" + std::to_wstring(GetCurrentProcessId());
  const std::wstring command = commandLine(L"C:\\Program Files\\Orvalis\\orvalis.exe", {L"--minimized"});
};

}  // namespace

TEST_F(WindowsAutostart, RunKeyRoundTrip) {
  RunEntry entry(name, command);
  EXPECT_FALSE(enabled(entry));
  EXPECT_EQ(entry.disable(), kOk);  // nothing to remove is fine

  ASSERT_EQ(entry.enable(), kOk);
  EXPECT_TRUE(enabled(entry));
  std::wstring stored;
  ASSERT_EQ(entry.storedCommand(stored), kOk);
  EXPECT_EQ(stored, L"\"C:\\Program Files\\Orvalis\\orvalis.exe\" --minimized");

  // A second entry object reads the same state afresh.
  EXPECT_TRUE(enabled(RunEntry(name, L"ignored")));

  ASSERT_EQ(entry.disable(), kOk);
  EXPECT_FALSE(enabled(entry));
  EXPECT_EQ(entry.storedCommand(stored), ERROR_FILE_NOT_FOUND);
}

TEST_F(WindowsAutostart, SwitchedOffInTheSystemsSettings) {
  RunEntry entry(name, command);
  ASSERT_EQ(entry.enable(), kOk);
  switchOffInSettings();
  EXPECT_FALSE(enabled(entry));  // present, but not in effect

  // Enabling again writes the entry and lifts the mark.
  ASSERT_EQ(entry.enable(), kOk);
  EXPECT_TRUE(enabled(entry));

  // Switched back on in the settings: an even first byte.
  const BYTE on[12] = {0x02};
  ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, kStartupApprovedKey, name.c_str(), REG_BINARY, on, sizeof on),
            ERROR_SUCCESS);
  EXPECT_TRUE(enabled(entry));

  // Disabling removes the mark with the entry, so a later entry starts clean.
  switchOffInSettings();
  ASSERT_EQ(entry.disable(), kOk);
  ASSERT_EQ(entry.enable(), kOk);
  EXPECT_TRUE(enabled(entry));
}

TEST(WindowsCommandLine, ArgumentsSplitBackAsWritten) {
  const std::wstring exe = L"C:\\Program Files\\Orvalis\\orvalis.exe";
  for (const std::vector<std::wstring>& args : std::vector<std::vector<std::wstring>>{
           {L"--minimized"},
           {L"two words", L"tab\there"},
           {L"say \"hi\"", L"C:\\trailing dir\\"},
           {L"a\\\\\"b", L""},
       }) {
    std::vector<std::wstring> expected{exe};
    expected.insert(expected.end(), args.begin(), args.end());
    EXPECT_EQ(splitBack(commandLine(exe, args)), expected);
  }
}
