/*
 * Checks the helpers that ask Windows for the roaming data folder, the device name and error
 * texts, plus the UTF-16 check. The device name test changes an environment variable of the whole
 * process, so a guard saves it first and restores it on leaving.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include "platform/windows/win32/win_error.h"
#include "platform/windows/win32/win_system.h"

using namespace orvalis::win;

namespace {

// Puts COMPUTERNAME back as it was.
class ComputerNameGuard {
 public:
  ComputerNameGuard() {
    wchar_t value[512];
    const DWORD n = GetEnvironmentVariableW(L"COMPUTERNAME", value, 512);
    // The call returns 0 for a missing variable and the needed size when the buffer is too small,
    // so only 1 to 511 means a whole value was copied.
    had_ = n > 0 && n < 512;
    if (had_) value_.assign(value, n);
  }
  // A null value removes the variable.
  ~ComputerNameGuard() { SetEnvironmentVariableW(L"COMPUTERNAME", had_ ? value_.c_str() : nullptr); }

 private:
  bool had_ = false;
  std::wstring value_;
};

std::wstring systemComputerName() {
  wchar_t name[MAX_COMPUTERNAME_LENGTH + 1];
  // Goes in as the capacity with the terminator and comes back as the length without it.
  DWORD size = MAX_COMPUTERNAME_LENGTH + 1;
  return GetComputerNameW(name, &size) ? std::wstring(name, size) : std::wstring();
}

}  // namespace

TEST(WindowsSystem, RoamingApplicationDataFolder) {
  std::wstring folder;
  ASSERT_EQ(roamingAppData(folder), kOk);
  EXPECT_TRUE(folder.size() > 3 && folder[1] == L':') << narrow(folder);
  EXPECT_TRUE(folder.ends_with(L"\\AppData\\Roaming")) << narrow(folder);
}

TEST(WindowsSystem, DeviceNameFromTheEnvironmentElseTheSystem) {
  ComputerNameGuard guard;
  // With an empty system name the fallback comparisons below would prove little.
  ASSERT_FALSE(systemComputerName().empty());

  SetEnvironmentVariableW(L"COMPUTERNAME", L"ANN-DESK \u00E9");
  EXPECT_EQ(deviceName(), L"ANN-DESK \u00E9");

  // A lone surrogate is not text.
  const wchar_t broken[] = {L'P', L'C', wchar_t(0xD800), 0};
  SetEnvironmentVariableW(L"COMPUTERNAME", broken);
  EXPECT_EQ(deviceName(), systemComputerName());

  SetEnvironmentVariableW(L"COMPUTERNAME", nullptr);
  EXPECT_EQ(deviceName(), systemComputerName());
}

TEST(WindowsSystem, Utf16Validity) {
  // D83D DE00 is a proper high and low pair, U+1F600; the next two arrays each hold one half
  // alone.
  const wchar_t pair[] = {L'a', wchar_t(0xD83D), wchar_t(0xDE00), 0};
  const wchar_t loneLow[] = {wchar_t(0xDC00), L'a', 0};
  const wchar_t highAtEnd[] = {L'a', wchar_t(0xD83D), 0};
  EXPECT_TRUE(isValidUtf16(pair));
  EXPECT_TRUE(isValidUtf16(L""));
  EXPECT_FALSE(isValidUtf16(loneLow));
  EXPECT_FALSE(isValidUtf16(highAtEnd));
}

TEST(WindowsSystem, ErrorTexts) {
  const std::string text = errorText(ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(text.empty());
  EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos);
  // Searching backwards from position 0 tests only the prefix, so this says a known code doesn't
  // get the numeric fallback.
  EXPECT_EQ(text.rfind("system error", 0), std::string::npos) << text;
  // A code without a system text is shown in decimal: 0x2FFFFFFF is 805306367.
  EXPECT_EQ(errorText(0x2FFFFFFF), "system error 805306367");
  EXPECT_FALSE(errorText(linkRefused()).empty());
}
