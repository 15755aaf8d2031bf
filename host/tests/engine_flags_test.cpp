/*
 * Checks the command line composed for the web engine from the user's own flags and whether the
 * program runs as root. The result is split at blanks, so flags are compared as whole words.
 */
#include "core/shell/engine_flags.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace orvalis;

TEST(EngineFlags, KeepsHiddenPagesAwakeAndRemoteDebuggingOff) {
  const QStringList flags =
      composeEngineFlags({"--use-fake-device-for-media-stream --remote-debugging-port=9222 "
                          "--remote-debugging-address=0.0.0.0 --disable-features=Foo,Bar",
                          false})
          .split(' ');
  EXPECT_TRUE(flags.contains("--use-fake-device-for-media-stream"));
  // Covers the port and the address flag alike, since both begin with this prefix.
  for (const QString& f : flags) EXPECT_FALSE(f.startsWith("--remote-debugging")) << f.toStdString();
  EXPECT_TRUE(flags.contains("--disable-background-timer-throttling"));
  EXPECT_TRUE(flags.contains("--disable-renderer-backgrounding"));
  EXPECT_TRUE(flags.contains("--disable-backgrounding-occluded-windows"));
  // One merged feature list: the engine reads only the last one.
  EXPECT_EQ(flags.filter("--disable-features=").size(), 1);
  // The user's features keep their place at the front and the program's own is appended.
  EXPECT_TRUE(flags.contains("--disable-features=Foo,Bar,IntensiveWakeUpThrottling"));
  EXPECT_FALSE(flags.contains("--no-sandbox"));
}

TEST(EngineFlags, SandboxOffOnlyForRoot) {
  EXPECT_TRUE(composeEngineFlags({"", true}).split(' ').contains("--no-sandbox"));
  EXPECT_FALSE(composeEngineFlags({"", false}).split(' ').contains("--no-sandbox"));
  // A flag the user already gave is not added a second time.
  EXPECT_EQ(composeEngineFlags({"--no-sandbox", true}).split(' ').filter("--no-sandbox").size(), 1);
}
