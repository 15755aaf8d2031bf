#pragma once
// Everything the start-up (main.cpp) asks of Linux, under the names that
// every platform's host_platform.h gives it.

#include <QString>
#include <QStringList>
#include <memory>

#include "core/shell/autostart_commands.h"
#include "core/shell/engine_host.h"
#include "platform/linux/archive_platform_linux.h"
#include "platform/linux/quit_signals.h"
#include "platform/linux/single_instance.h"
#include "platform/qt/app_icon.h"
#include "platform/qt/tray.h"

namespace orvalis {

// One running copy per user: a lock and a socket in the user's runtime folder.
std::unique_ptr<SingleInstance> userSingleInstance();

// Start at sign-in: an autostart entry that starts `executable` with `arguments`.
std::unique_ptr<AutostartFacility> userAutostart(const QString& executable, const QStringList& arguments);

const EngineHost& systemEngineHost();

}  // namespace orvalis
