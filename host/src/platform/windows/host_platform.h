#pragma once
// Everything the start-up (main.cpp) asks of Windows, under the names that
// every platform's host_platform.h gives it.

#include <QString>
#include <QStringList>
#include <memory>

#include "core/shell/autostart_commands.h"
#include "core/shell/engine_host.h"
#include "platform/qt/app_icon.h"
#include "platform/qt/tray.h"
#include "platform/windows/archive_platform_windows.h"
#include "platform/windows/single_instance.h"

namespace orvalis {

// One running copy per user: a mutex in the session's namespace and a pipe.
std::unique_ptr<SingleInstance> userSingleInstance();

// Start at sign-in: the user's Run key starts `executable` with `arguments`.
std::unique_ptr<AutostartFacility> userAutostart(const QString& executable, const QStringList& arguments);

const EngineHost& systemEngineHost();

// Ctrl+C, a closed console or the end of the session end the event loop
// cleanly, so that the web profile writes its cookies on the way out.
void quitOnTerminationSignals();

}  // namespace orvalis
