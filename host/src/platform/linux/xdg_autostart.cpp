/*
 * Keeps one desktop entry in the autostart folder: enable() writes it, disable() deletes it, and
 * isEnabled() reads it back and leaves the verdict on its content to autostartEntryInEffect. The
 * file itself is the only record of the setting, so a change made from outside shows at the next
 * call. Failures come back as text that names the path.
 */
#include "platform/linux/xdg_autostart.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <filesystem>

#include "core/app_identity.h"
#include "core/shell/autostart_entry.h"

namespace orvalis {

QString userAutostartFolder() {
  QString config = QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME"));
  // A relative value counts as unset, as the base directory specification asks; it would otherwise
  // depend on the working directory.
  if (config.isEmpty() || QDir::isRelativePath(config))
    config = QDir::homePath() + QStringLiteral("/.config");
  return config + QStringLiteral("/autostart");
}

XdgAutostart::XdgAutostart(QString autostartFolder, QString executable, QStringList arguments)
    : folder_(std::move(autostartFolder)),
      executable_(std::move(executable)),
      arguments_(std::move(arguments)) {}

QString XdgAutostart::entryPath() const {
  return QDir(folder_).filePath(identity::kAppId + QStringLiteral(".desktop"));
}

Result<bool> XdgAutostart::isEnabled() {
  QFile file(entryPath());
  // No file simply means "off"; only a file that exists but cannot be opened is an error.
  if (!file.exists()) return false;
  if (!file.open(QIODevice::ReadOnly)) {
    return fail(QStringLiteral("cannot read %1: %2").arg(entryPath(), file.errorString()));
  }
  return autostartEntryInEffect(file.readAll());
}

Status XdgAutostart::enable() {
  std::error_code ec;
  // A folder that already exists sets no error, and the error_code overload reports failures
  // without throwing.
  std::filesystem::create_directories(folder_.toStdString(), ec);
  if (ec)
    return fail(QStringLiteral("cannot create %1: %2").arg(folder_, QString::fromLocal8Bit(ec.message())));
  // Written whole or not at all; this also replaces an entry the user switched off.
  QSaveFile file(entryPath());
  if (!file.open(QIODevice::WriteOnly)) {
    return fail(QStringLiteral("cannot write %1: %2").arg(entryPath(), file.errorString()));
  }
  // The result goes unchecked because QSaveFile remembers a failed write and commit() then fails,
  // leaving the old entry in place.
  file.write(buildAutostartEntry(executable_, arguments_));
  if (!file.commit()) return fail(QStringLiteral("cannot write %1: %2").arg(entryPath(), file.errorString()));
  return okStatus();
}

Status XdgAutostart::disable() {
  QFile file(entryPath());
  if (!file.exists()) return okStatus();
  if (!file.remove())
    return fail(QStringLiteral("cannot remove %1: %2").arg(entryPath(), file.errorString()));
  return okStatus();
}

}  // namespace orvalis
