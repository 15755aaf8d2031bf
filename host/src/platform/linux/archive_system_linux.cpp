// The archive store's system queries on Linux.

#include <pwd.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <QFile>
#include <QStringDecoder>
#include <QSysInfo>
#include <cerrno>

#include "core/app_identity.h"
#include "core/archive/archive_files.h"
#include "platform/linux/archive_system.h"

namespace orvalis {

namespace {

// A non-empty HOME wins over the password database. When neither gives a folder the result is
// empty, which the caller's leading-slash test turns into an error.
QString homeFolder() {
  const QByteArray home = qgetenv("HOME");
  if (!home.isEmpty()) return QFile::decodeName(home);
  if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir)
    return QFile::decodeName(user->pw_dir);
  return {};
}

}  // namespace

Result<QString> linuxDataFolder() {
  // XDG: a relative XDG_CONFIG_HOME is invalid and must be ignored.
  QString base = QFile::decodeName(qgetenv("XDG_CONFIG_HOME"));
  // Unset, empty and relative values all fail this test, so with HOME=/home/u the base becomes
  // /home/u/.config.
  if (!base.startsWith(u'/')) {
    const QString home = homeFolder();
    if (!home.startsWith(u'/'))
      return fail(QStringLiteral("cannot find the home folder for the settings file"));
    base = joinPath(home, QStringLiteral(".config"));
  }
  return joinPath(base, identity::kAppId);
}

Result<quint64> volumeFreeBytes(const QString& folder) {
  // The system call would stop at the NUL and report on a different, shorter path.
  if (folder.contains(QChar(u'\0'))) return fail(systemErrorText(EINVAL));
  struct statvfs info {};
  int rc;
  do {
    rc = ::statvfs(QFile::encodeName(folder).constData(), &info);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) return fail(systemErrorText(errno));
  // What an unprivileged writer can still use (the blocks kept for root are not ours).
  return quint64(info.f_bavail) * quint64(info.f_frsize);
}

QString linuxDeviceName() {
  const QByteArray fromEnv = qgetenv("COMPUTERNAME");
  if (qEnvironmentVariableIsSet("COMPUTERNAME")) {
    // Stateless makes a sequence cut off at the end count as an error instead of waiting for more
    // bytes.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // Decoding happens on this conversion to QString, so hasError() means something only
    // afterwards.
    const QString text = decoder(fromEnv);
    if (!decoder.hasError()) return text;
  }
  const QString host = QSysInfo::machineHostName();
  if (!host.isEmpty()) return host;
  return QStringLiteral("this computer");
}

}  // namespace orvalis
