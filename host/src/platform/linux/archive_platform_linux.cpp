// Linux side of the archive store: the system queries of archive_system.h,
// the file calls of archive_files_linux.h and the toolkit's folder picker.

#include <QPointer>

#include "platform/linux/archive_files_linux.h"
#include "platform/linux/archive_platform_linux.h"
#include "platform/linux/archive_system.h"
#include "platform/qt/folder_picker.h"

namespace orvalis {

namespace {

class LinuxArchivePlatform final : public ArchivePlatform {
 public:
  explicit LinuxArchivePlatform(QWidget* dialogParent) : dialogParent_(dialogParent) {}

  Result<QString> dataFolder() const override { return linuxDataFolder(); }

  Result<quint64> freeSpace(const QString& folder) const override { return volumeFreeBytes(folder); }

  QString deviceName() const override { return linuxDeviceName(); }

  ArchiveFiles& files() const override { return linuxArchiveFiles(); }

  void chooseFolder(const QString& title, std::function<void(std::optional<QString>)> done) override {
    pickFolder(dialogParent_.data(), title, std::move(done));
  }

 private:
  QPointer<QWidget> dialogParent_;
};

}  // namespace

std::unique_ptr<ArchivePlatform> createArchivePlatform(QWidget* dialogParent) {
  return std::make_unique<LinuxArchivePlatform>(dialogParent);
}

}  // namespace orvalis
