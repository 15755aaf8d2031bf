/*
 * Turns errno values into the system's text, and splits and joins slash-separated paths as plain
 * strings without touching the file system.
 */
#include "core/archive/archive_files.h"

#include <cerrno>
#include <cstring>

namespace orvalis {

QString systemErrorText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

QString ArchiveFiles::missingNameError() const { return systemErrorText(ENOENT); }

QString parentFolder(const QString& path) {
  // Trailing slashes are skipped first, so "/a/b//" gives "/a", the same as "/a/b".
  qsizetype end = path.size();
  while (end > 1 && path[end - 1] == u'/') --end;
  const qsizetype slash = path.lastIndexOf(u'/', end - 1);
  if (slash < 0) return QStringLiteral(".");
  if (slash == 0) return QStringLiteral("/");
  return path.left(slash);
}

QString joinPath(const QString& folder, const QString& name) {
  if (folder.endsWith(u'/')) return folder + name;
  return folder + u'/' + name;
}

}  // namespace orvalis
