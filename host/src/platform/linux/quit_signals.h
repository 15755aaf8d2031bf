#pragma once
// SIGTERM, SIGINT and SIGHUP end the event loop cleanly, so that the web
// profile writes its cookies on the way out.

namespace orvalis {

void quitOnTerminationSignals();

}  // namespace orvalis
