/*
 * Pins down the window and tray decisions as plain functions from a few inputs to an action, with
 * no window or tray needed. The cases share one concern: a hidden window needs a tray to bring it
 * back.
 */
#include "core/shell/window_decisions.h"

#include <gtest/gtest.h>

using namespace orvalis;

TEST(WindowDecisions, CloseEndsWithoutAFolderAndNeverStrandsAnInvisibleProcess) {
  struct Case {
    bool folder, tray;
    CloseAction expected;
  };
  for (const Case& c : {Case{false, true, CloseAction::Quit}, Case{false, false, CloseAction::Quit},
                        Case{true, true, CloseAction::Hide}, Case{true, false, CloseAction::Minimize}}) {
    // On failure this prints the two flags as digits, so 10 means a folder but no tray.
    EXPECT_EQ(decideClose(c.folder, c.tray), c.expected) << c.folder << c.tray;
  }
}

TEST(WindowDecisions, StartsHiddenOnlyWhenThereIsATrayToComeBackFrom) {
  EXPECT_EQ(decideStartVisibility(false, true), StartVisibility::Shown);
  EXPECT_EQ(decideStartVisibility(false, false), StartVisibility::Shown);
  EXPECT_EQ(decideStartVisibility(true, true), StartVisibility::Hidden);
  // Asked to start hidden without a tray, the window is minimized instead, so it can still be
  // reached.
  EXPECT_EQ(decideStartVisibility(true, false), StartVisibility::Minimized);
}

TEST(WindowDecisions, OnlyThePrimaryClickShowsTheWindow) {
  EXPECT_EQ(decideTrayActivation(TrayActivation::Trigger), TrayAction::ShowWindow);
  for (auto other : {TrayActivation::Context, TrayActivation::DoubleClick, TrayActivation::MiddleClick,
                     TrayActivation::Unknown}) {
    EXPECT_EQ(decideTrayActivation(other), TrayAction::None);
  }
}

TEST(WindowDecisions, TrayMenuHasOpenThenQuit) {
  const auto items = trayMenuItems();
  // Stops the test here on a wrong count, since the items are indexed next.
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].id, "open");
  EXPECT_EQ(items[0].text, "Open Orvalis");
  EXPECT_EQ(items[1].id, "quit");
  EXPECT_EQ(items[1].text, "Quit (stops saving recordings)");
  EXPECT_EQ(decideTrayMenuItem(u"open"), TrayAction::ShowWindow);
  EXPECT_EQ(decideTrayMenuItem(u"quit"), TrayAction::Quit);
  // Ids match by exact case, and unknown ones do nothing.
  EXPECT_EQ(decideTrayMenuItem(u"Quit"), TrayAction::None);
  EXPECT_EQ(decideTrayMenuItem(u"settings"), TrayAction::None);
}
