/*
 * Turns tray clicks and menu choices into TrayAction values and passes them to one callback. The
 * decisions come from the window_decisions functions; this class only wires the signals to them.
 */
#include "platform/qt/tray.h"

#include "core/app_identity.h"

namespace orvalis {

namespace {
TrayActivation toActivation(QSystemTrayIcon::ActivationReason reason) {
  switch (reason) {
    case QSystemTrayIcon::Trigger:
      return TrayActivation::Trigger;
    case QSystemTrayIcon::Context:
      return TrayActivation::Context;
    case QSystemTrayIcon::DoubleClick:
      return TrayActivation::DoubleClick;
    case QSystemTrayIcon::MiddleClick:
      return TrayActivation::MiddleClick;
    default:
      return TrayActivation::Unknown;
  }
}
}  // namespace

// `perform` must not be empty: the handlers call it unchecked, and an empty std::function throws.
Tray::Tray(const QIcon& icon, std::function<void(TrayAction)> perform) : perform_(std::move(perform)) {
  setObjectName(identity::kMainLabel);
  for (const TrayMenuItem& item : trayMenuItems()) {
    QAction* action = menu_.addAction(item.text);
    action->setObjectName(item.id);
    // The id is captured by copy, because `item` is gone once the loop ends.
    connect(action, &QAction::triggered, this, [this, id = item.id] { perform_(decideTrayMenuItem(id)); });
  }
  icon_.setIcon(icon);
  icon_.setToolTip(identity::kTrayTooltip);
  // The menu opens on the context click only; a primary click shows the window.
  icon_.setContextMenu(&menu_);
  connect(&icon_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
    perform_(decideTrayActivation(toActivation(reason)));
  });
  // Shown last, so that the menu and the handlers are in place before the first click.
  icon_.show();
}

}  // namespace orvalis
