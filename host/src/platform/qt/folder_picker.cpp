#include "platform/qt/folder_picker.h"

#include <QFileDialog>

namespace orvalis {

void pickFolder(QWidget* parent, const QString& title, std::function<void(std::optional<QString>)> done) {
  // Shown with open(), not exec(): the event loop, and with it every other
  // command, keeps running while the user picks.
  auto* dialog = new QFileDialog(parent, title);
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

}  // namespace orvalis
