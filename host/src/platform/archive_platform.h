#pragma once
// What the archive store asks of the system. The core code sees only this
// interface; the Linux implementation sits beside it, a Windows one would be
// a sibling.

#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <optional>

#include "core/result.h"

class QWidget;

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
};

// The Linux implementation. `dialogParent` (may be null) becomes the folder
// picker's parent window; it is watched, so it may go away first.
std::unique_ptr<ArchivePlatform> createArchivePlatform(QWidget* dialogParent = nullptr);

}  // namespace orvalis
