#pragma once
// Start at sign-in on Windows: the per-user Run key (see win32/win_autostart.h).

#include <QString>
#include <QStringList>

#include "core/shell/autostart_commands.h"
#include "platform/windows/win32/win_autostart.h"

namespace orvalis {

class WindowsAutostart : public AutostartFacility {
 public:
  // The entry is named after the product and starts `executable` with `arguments`.
  WindowsAutostart(const QString& executable, const QStringList& arguments);

  Result<bool> isEnabled() override;
  Status enable() override;
  Status disable() override;

 private:
  win::RunEntry entry_;
};

}  // namespace orvalis
