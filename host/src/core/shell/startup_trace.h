#pragma once
// Milestones of the start, timed from the process's own start. Quiet unless asked for:
// QT_LOGGING_RULES="orvalis.startup.info=true" prints one line per step (ms since main, wall clock ms).

#include <QLoggingCategory>

namespace orvalis {

Q_DECLARE_LOGGING_CATEGORY(startupLog)

// Starts the clock; call first thing in main.
void startupTraceBegin();
// One line: "<ms since main> ms <wall clock ms> <what>", when the category is on.
void startupMark(const char* what);

}  // namespace orvalis
