/*
 * Builds one blank-separated switch string out of the inherited switches and the program's own.
 * Inherited switches keep their order, except that remote-debugging ones are dropped and all
 * feature lists are gathered into a single one near the end.
 */
#include "core/shell/engine_flags.h"

#include <QStringList>

namespace orvalis {

QString composeEngineFlags(const EngineFlagInputs& in) {
  const QString disableFeatures = QStringLiteral("--disable-features=");
  QStringList out;
  QStringList disabled{QStringLiteral("IntensiveWakeUpThrottling")};
  for (const QString& flag : in.inherited.split(u' ', Qt::SkipEmptyParts)) {
    if (flag.startsWith(QStringLiteral("--remote-debugging"))) continue;
    if (flag.startsWith(disableFeatures)) {
      // Chromium reads only the last --disable-features, so the lists are merged.
      disabled = flag.mid(disableFeatures.size()).split(u',', Qt::SkipEmptyParts) + disabled;
      continue;
    }
    out << flag;
  }
  for (const char* f : {"--disable-background-timer-throttling", "--disable-renderer-backgrounding",
                        "--disable-backgrounding-occluded-windows"}) {
    if (!out.contains(QLatin1String(f))) out << QLatin1String(f);
  }
  disabled.removeDuplicates();
  out << disableFeatures + disabled.join(u',');
  if (in.runningAsRoot && !out.contains(QStringLiteral("--no-sandbox")))
    out << QStringLiteral("--no-sandbox");
  return out.join(u' ');
}

}  // namespace orvalis
