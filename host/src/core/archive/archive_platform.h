#pragma once
// What the archive store asks of the system. The core code sees only this
// interface; the Linux implementation is in platform/linux/, a Windows one
// would be a sibling.

#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <optional>

#include "core/archive/archive_files.h"
#include "core/result.h"

namespace orvalis {

class ArchivePlatform {
 public:
  virtual ~ArchivePlatform() = default;

  // The per-user data folder of the application (not created here).
  virtual Result<QString> dataFolder() const = 0;
  // Bytes available on the volume that holds `folder`; the system's error text on failure.
  virtual Result<quint64> freeSpace(const QString& folder) const = 0;
  // How this computer is named in receipts; never empty-handed.
  virtual QString deviceName() const = 0;
  // Shows the folder picker without blocking the event loop. `done` runs on the
  // UI thread with the chosen folder, or nullopt when the user cancelled.
  virtual void chooseFolder(const QString& title, std::function<void(std::optional<QString>)> done) = 0;
  // The file system calls of the store.
  virtual ArchiveFiles& files() const = 0;
};

}  // namespace orvalis
