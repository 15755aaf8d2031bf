/*
 * Checks the parsing of launch arguments: a flag that starts the program minimized and an option
 * that takes an automation port. Parsing returns either the settings or an error text.
 */
#include "core/shell/launch_args.h"

#include <gtest/gtest.h>

using namespace orvalis;

TEST(LaunchArgs, MinimizedOnlyWhenAnArgumentIsExactlyTheFlag) {
  struct Case {
    QStringList args;
    bool minimized;
  };
  const Case cases[] = {
      {{"orvalis"}, false},
      {{"orvalis", "--minimized"}, true},
      {{"orvalis", "/some/file", "--verbose", "--minimized"}, true},  // anywhere
      {{"orvalis", "--Minimized"}, false},                            // case-sensitive
      {{"orvalis", "--minimized=1"}, false},                          // whole argument
      {{"orvalis", " --minimized"}, false},
      {{"orvalis", "-minimized"}, false},
      {{"--minimized"}, false},  // the program path is not an argument
  };
  for (const Case& c : cases) {
    // An argument that merely resembles the flag is no error; parsing succeeds and leaves
    // `minimized` false.
    auto parsed = parseLaunchArgs(c.args);
    ASSERT_TRUE(parsed.ok()) << c.args.join(' ').toStdString();
    EXPECT_EQ(parsed.value().minimized, c.minimized) << c.args.join(' ').toStdString();
  }
}

TEST(LaunchArgs, AutomationTakesALoopBackPort) {
  auto ok = parseLaunchArgs({"orvalis", "--automation=9222", "--minimized"});
  ASSERT_TRUE(ok.ok());
  ASSERT_TRUE(ok.value().automationPort.has_value());
  EXPECT_EQ(*ok.value().automationPort, 9222);
  EXPECT_TRUE(ok.value().minimized);

  EXPECT_FALSE(parseLaunchArgs({"orvalis"}).value().automationPort.has_value());
  // The values fail for different reasons: none given, empty, zero, above the highest port 65535,
  // and digits followed by letters. All of them produce the same message.
  for (const char* bad :
       {"--automation", "--automation=", "--automation=0", "--automation=70000", "--automation=12ab"}) {
    auto parsed = parseLaunchArgs({"orvalis", bad});
    ASSERT_FALSE(parsed.ok()) << bad;
    EXPECT_EQ(parsed.error(), "--automation needs a port: --automation=PORT");
  }
}
