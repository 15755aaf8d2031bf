#pragma once
// The script the host puts into its own pages: window.orvalisHost.invoke(command, payload, options).

#include <QByteArray>
#include <QString>

namespace orvalis {

struct BridgeEndpoint {
  QString appOrigin;      // the only origin the bridge appears on
  QString commandOrigin;  // http://127.0.0.1:PORT
  QByteArray secret;
};

// The exact text injected (its hash goes into the page's policy).
QByteArray bridgeScript(const BridgeEndpoint& endpoint);

}  // namespace orvalis
