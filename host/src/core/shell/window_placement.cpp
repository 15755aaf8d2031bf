/*
 * Takes the frame off the available area, sizes the client within what remains and centres the
 * framed whole.
 */
#include "core/shell/window_placement.h"

#include <algorithm>

namespace orvalis {

QRect placeOnScreen(QSize wanted, QSize minimum, QRect available, QMargins frame) {
  const int roomW = available.width() - frame.left() - frame.right();
  const int roomH = available.height() - frame.top() - frame.bottom();
  // With roomW 980 and minimum 400, a wanted width of 1200 becomes 980 and 300 becomes 400.
  const int w = std::max(std::min(wanted.width(), roomW), std::min(minimum.width(), roomW));
  const int h = std::max(std::min(wanted.height(), roomH), std::min(minimum.height(), roomH));
  const int outerW = w + frame.left() + frame.right();
  const int outerH = h + frame.top() + frame.bottom();
  // Centring uses the outer size, so the left margin is added back to reach the client area.
  const int x = available.x() + std::max(0, (available.width() - outerW) / 2) + frame.left();
  const int y = available.y() + std::max(0, (available.height() - outerH) / 2) + frame.top();
  return {x, y, w, h};
}

}  // namespace orvalis
