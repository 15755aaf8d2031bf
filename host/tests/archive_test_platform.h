#pragma once
// A scripted ArchivePlatform for tests: settings go to a given folder, free
// space is whatever the test says, and the folder picker waits for the test.

#include <QString>
#include <optional>

#include "core/archive/archive_platform.h"
#include "platform/linux/archive_files_linux.h"

namespace orvalis::testing {

class ScriptedArchivePlatform : public ArchivePlatform {
 public:
  explicit ScriptedArchivePlatform(QString dataFolder) : dataFolder_(std::move(dataFolder)) {}

  Result<QString> dataFolder() const override { return dataFolder_; }
  Result<quint64> freeSpace(const QString& folder) const override {
    lastFreeSpaceFolder = folder;
    if (freeSpaceError) return fail(*freeSpaceError);
    return freeBytes;
  }
  QString deviceName() const override { return QStringLiteral("desk-7"); }
  ArchiveFiles& files() const override { return *files_; }
  void chooseFolder(const QString& title, std::function<void(std::optional<QString>)> done) override {
    dialogTitle = title;
    pendingChoice = std::move(done);
  }

  // Answers the open folder picker, as the user would.
  void pick(std::optional<QString> folder) {
    auto done = std::move(pendingChoice);
    pendingChoice = nullptr;
    done(std::move(folder));
  }

  QString dataFolder_;
  ArchiveFiles* files_ = &linuxArchiveFiles();
  quint64 freeBytes = quint64(100) << 30;
  std::optional<QString> freeSpaceError;
  mutable QString lastFreeSpaceFolder;
  QString dialogTitle;
  std::function<void(std::optional<QString>)> pendingChoice;
};

}  // namespace orvalis::testing
