/*
 * Adapts the Win32 Run entry to the autostart interface. The constructor fixes the entry's name
 * and command line once, and the three operations then work on that entry, turning Win32 error
 * codes into the program's own results.
 */
#include "platform/windows/windows_autostart.h"

#include <QDir>
#include <vector>

#include "core/app_identity.h"

namespace orvalis {

namespace {

std::wstring command(const QString& executable, const QStringList& arguments) {
  std::vector<std::wstring> args;
  // Arguments go over as separate strings, so joining them into one command line is left to
  // `win::commandLine`.
  for (const QString& arg : arguments) args.push_back(arg.toStdWString());
  // The toolkit gives the program's path with "/"; the Run key reads best with "\".
  return win::commandLine(QDir::toNativeSeparators(executable).toStdWString(), args);
}

Status statusOf(win::ErrorCode error) {
  if (error == win::kOk) return okStatus();
  return fail(QString::fromStdString(win::errorText(error)));
}

}  // namespace

WindowsAutostart::WindowsAutostart(const QString& executable, const QStringList& arguments)
    : entry_(identity::kProductName.toStdWString(), command(executable, arguments)) {}

Result<bool> WindowsAutostart::isEnabled() {
  bool enabled = false;
  // `enabled` is passed on only after kOk; otherwise the error text is repacked as a failed
  // Result<bool>.
  if (const win::ErrorCode error = entry_.isEnabled(enabled); error != win::kOk)
    return fail(statusOf(error).error());
  return enabled;
}

Status WindowsAutostart::enable() { return statusOf(entry_.enable()); }

Status WindowsAutostart::disable() { return statusOf(entry_.disable()); }

}  // namespace orvalis
