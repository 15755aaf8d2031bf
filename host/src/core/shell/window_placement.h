#pragma once
// Where a new window goes: its wanted size, shrunk to what the screen has room for (with room left for
// the window manager's frame), centred on that screen's available area.

#include <QMargins>
#include <QRect>
#include <QSize>

namespace orvalis {

// The client area (the window without its frame) for a window of `wanted` size on a screen whose
// available area is `available`, `frame` being the decoration around it. Never below `minimum`,
// unless the screen itself is smaller.
QRect placeOnScreen(QSize wanted, QSize minimum, QRect available, QMargins frame);

}  // namespace orvalis
