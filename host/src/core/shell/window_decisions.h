#pragma once
// What the window, the tray icon and the tray menu do, decided apart from any
// toolkit so that the rules can be tested on their own.

#include <QString>
#include <QStringView>
#include <vector>

namespace orvalis {

enum class CloseAction {
  Quit,      // let the close proceed: the program ends
  Hide,      // keep running in the tray, window hidden
  Minimize,  // keep running but stay reachable from the taskbar (no tray to come back from)
};

// A close request ends the program unless recordings are being saved (an
// archive folder is set). Hiding needs a tray to come back from; without one
// the window is minimised so that the program is never stranded invisible.
CloseAction decideClose(bool archiveFolderSet, bool trayAvailable);

enum class StartVisibility { Shown, Hidden, Minimized };

// --minimized starts hidden in the tray; with no tray on the desktop it starts
// minimised instead, so that the window can still be reached.
StartVisibility decideStartVisibility(bool minimizedRequested, bool trayAvailable);

// The tray icon's activation, as the toolkit reports it.
enum class TrayActivation { Trigger, Context, DoubleClick, MiddleClick, Unknown };
enum class TrayAction { None, ShowWindow, Quit };

// Only the primary click (reported on release) shows the window; the context
// click opens the menu by itself, everything else does nothing.
TrayAction decideTrayActivation(TrayActivation activation);

struct TrayMenuItem {
  QString id;
  QString text;
};

// The tray menu, in order.
std::vector<TrayMenuItem> trayMenuItems();

// What choosing a menu item does; unknown ids do nothing.
TrayAction decideTrayMenuItem(QStringView id);

}  // namespace orvalis
