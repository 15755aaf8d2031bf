/*
 * Walks the arguments once and collects the options it knows. A repeated automation flag
 * overwrites the earlier port, but a malformed one fails the whole parse, even after a valid one.
 */
#include "core/shell/launch_args.h"

namespace orvalis {

Result<LaunchOptions> parseLaunchArgs(const QStringList& args) {
  LaunchOptions out;
  const QString automationPrefix = QString::fromLatin1(kAutomationFlag) + u'=';
  for (qsizetype i = 1; i < args.size(); ++i) {
    const QString& a = args[i];
    // Compared whole and case-sensitively, wherever it stands.
    if (a == QLatin1String(kMinimizedFlag)) {
      out.minimized = true;
    } else if (a == QLatin1String(kAutomationFlag) || a.startsWith(automationPrefix)) {
      bool ok = false;
      // The bare flag is shorter than the prefix, so nothing is left to convert and it fails like
      // "--automation=abc".
      const uint port = a.mid(automationPrefix.size()).toUInt(&ok);
      if (!ok || port == 0 || port > 65535) {
        return fail(QStringLiteral("%1 needs a port: %1=PORT").arg(QLatin1String(kAutomationFlag)));
      }
      out.automationPort = static_cast<quint16>(port);
    }
  }
  return out;
}

}  // namespace orvalis
