// Linux side of the archive store: the system queries of archive_system.h,
// the file calls of archive_files_linux.h and Qt's folder dialog.

#include <QFileDialog>
#include <QPointer>

#include "platform/linux/archive_files_linux.h"
#include "platform/linux/archive_platform_linux.h"
#include "platform/linux/archive_system.h"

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
    // Shown with open(), not exec(): the event loop, and with it every other
    // command, keeps running while the user picks.
    auto* dialog = new QFileDialog(dialogParent_.data(), title);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog, done = std::move(done)](int result) {
      const QStringList picked = dialog->selectedFiles();
      if (result == QDialog::Accepted && !picked.isEmpty()) {
        done(picked.first());
      } else {
        done(std::nullopt);
      }
    });
    dialog->open();
  }

 private:
  QPointer<QWidget> dialogParent_;
};

}  // namespace

std::unique_ptr<ArchivePlatform> createArchivePlatform(QWidget* dialogParent) {
  return std::make_unique<LinuxArchivePlatform>(dialogParent);
}

}  // namespace orvalis
