#include "core/shell/window_placement.h"

#include <gtest/gtest.h>

using namespace orvalis;

namespace {
const QSize kWanted(1280, 800);
const QSize kMinimum(640, 400);
const QMargins kFrame(4, 30, 4, 4);
}  // namespace

TEST(WindowPlacement, FitsInsideTheAvailableAreaWithItsFrame) {
  struct Case {
    QRect available;
    QRect placed;
  };
  const Case cases[] = {
      // Room enough: the wanted size, centred.
      {{0, 0, 1920, 1040}, {320, 133, 1280, 800}},
      // A laptop screen under a panel: shorter, and the title bar stays on screen.
      {{0, 32, 1366, 736}, {43, 62, 1280, 702}},
      // A second screen to the right.
      {{1920, 0, 1024, 768}, {1924, 30, 1016, 734}},
      // Smaller than the minimum: the screen wins.
      {{0, 0, 600, 380}, {4, 30, 592, 346}},
  };
  for (const Case& c : cases) {
    const QRect placed = placeOnScreen(kWanted, kMinimum, c.available, kFrame);
    EXPECT_EQ(placed, c.placed);
    EXPECT_TRUE(c.available.contains(placed.marginsAdded(kFrame)));
  }
}
