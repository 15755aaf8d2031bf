#pragma once
// The tray icon `main` and its menu.

#include <QIcon>
#include <QMenu>
#include <QObject>
#include <QSystemTrayIcon>
#include <functional>

#include "core/shell/window_decisions.h"

namespace orvalis {

class Tray : public QObject {
  Q_OBJECT
 public:
  Tray(const QIcon& icon, std::function<void(TrayAction)> perform);

  // Whether the desktop shows tray icons at all right now.
  static bool available() { return QSystemTrayIcon::isSystemTrayAvailable(); }

 private:
  QMenu menu_;
  QSystemTrayIcon icon_;
  std::function<void(TrayAction)> perform_;
};

}  // namespace orvalis
