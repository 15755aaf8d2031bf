#pragma once
// Start at sign-in on freedesktop desktops: a desktop file in the user's
// autostart folder that starts the running executable with --minimized.

#include <QString>
#include <QStringList>

#include "core/shell/autostart_commands.h"

namespace orvalis {

class XdgAutostart : public AutostartFacility {
 public:
  // `autostartFolder` is usually $XDG_CONFIG_HOME/autostart.
  XdgAutostart(QString autostartFolder, QString executable, QStringList arguments);

  Result<bool> isEnabled() override;
  Status enable() override;
  Status disable() override;

  QString entryPath() const;

 private:
  QString folder_;
  QString executable_;
  QStringList arguments_;
};

// $XDG_CONFIG_HOME/autostart (when absolute, else ~/.config/autostart).
QString userAutostartFolder();

}  // namespace orvalis
