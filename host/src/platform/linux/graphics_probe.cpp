/*
 * Looks for device nodes by name under a given root, without opening them.
 */
#include "platform/linux/graphics_probe.h"

#include <QDir>
#include <QFileInfo>

namespace orvalis {

bool hasGraphicsDevice(const QString& devRoot) {
  const QDir dev(devRoot);
  // Device nodes are not regular files; without QDir::System the listing would leave them out.
  if (!QDir(dev.filePath(QStringLiteral("dri")))
           .entryList({QStringLiteral("card*"), QStringLiteral("renderD*")}, QDir::System | QDir::Files)
           .isEmpty())
    return true;
  return QFileInfo::exists(dev.filePath(QStringLiteral("nvidiactl"))) ||
         QFileInfo::exists(dev.filePath(QStringLiteral("nvidia0")));
}

}  // namespace orvalis
