/*
 * Prints start-up milestones against one process-wide monotonic clock, together with the wall
 * clock. A mark made before startupTraceBegin() shows -1 as its elapsed time.
 */
#include "core/shell/startup_trace.h"

#include <QDateTime>
#include <QElapsedTimer>

namespace orvalis {

Q_LOGGING_CATEGORY(startupLog, "orvalis.startup", QtWarningMsg)

namespace {
QElapsedTimer& clock() {
  static QElapsedTimer timer;
  return timer;
}
}  // namespace

void startupTraceBegin() { clock().start(); }

void startupMark(const char* what) {
  if (!startupLog().isInfoEnabled()) return;
  qCInfo(startupLog, "%lld ms %lld %s", clock().isValid() ? clock().elapsed() : -1LL,
         QDateTime::currentMSecsSinceEpoch(), what);
}

}  // namespace orvalis
