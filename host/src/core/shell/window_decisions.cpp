/*
 * Maps window and tray events to actions, without touching a window or keeping state. The common
 * rule is that the window is hidden only when a tray icon can bring it back; otherwise it is
 * minimised.
 */
#include "core/shell/window_decisions.h"

namespace orvalis {

CloseAction decideClose(bool archiveFolderSet, bool trayAvailable) {
  // Without an archive folder closing really quits, whether or not there is a tray.
  if (!archiveFolderSet) return CloseAction::Quit;
  return trayAvailable ? CloseAction::Hide : CloseAction::Minimize;
}

StartVisibility decideStartVisibility(bool minimizedRequested, bool trayAvailable) {
  if (!minimizedRequested) return StartVisibility::Shown;
  return trayAvailable ? StartVisibility::Hidden : StartVisibility::Minimized;
}

TrayAction decideTrayActivation(TrayActivation activation) {
  return activation == TrayActivation::Trigger ? TrayAction::ShowWindow : TrayAction::None;
}

std::vector<TrayMenuItem> trayMenuItems() {
  return {
      {QStringLiteral("open"), QStringLiteral("Open Orvalis")},
      {QStringLiteral("quit"), QStringLiteral("Quit (stops saving recordings)")},
  };
}

// The ids must match those in trayMenuItems(); an unknown one does nothing.
TrayAction decideTrayMenuItem(QStringView id) {
  if (id == u"open") return TrayAction::ShowWindow;
  if (id == u"quit") return TrayAction::Quit;
  return TrayAction::None;
}

}  // namespace orvalis
