#pragma once
// The system queries behind the Linux archive platform, apart from the
// dialog so that they can be tested without a display.

#include <QString>
#include <QtGlobal>

#include "core/result.h"

namespace orvalis {

// $XDG_CONFIG_HOME (when absolute, else ~/.config) joined with the application identifier.
Result<QString> linuxDataFolder();

// Bytes available to this user on the volume holding `folder`.
Result<quint64> volumeFreeBytes(const QString& folder);

// COMPUTERNAME when set and valid UTF-8, else the host name, else "this computer".
QString linuxDeviceName();

}  // namespace orvalis
