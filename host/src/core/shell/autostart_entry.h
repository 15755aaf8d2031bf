#pragma once
// The per-user start-up entry: a freedesktop autostart desktop file that starts
// the program hidden, and how to tell whether the user left it switched on.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace orvalis {

// One argument of an Exec line, quoted as the desktop-entry format asks
// (then escaped once more as a string value).
QString desktopExecArgument(const QString& arg);

// The whole entry for `executable`, started with `arguments`.
QByteArray buildAutostartEntry(const QString& executable, const QStringList& arguments);

// Present entries are in effect unless the user switched them off:
// Hidden=true or X-GNOME-Autostart-enabled=false in [Desktop Entry].
bool autostartEntryInEffect(const QByteArray& contents);

}  // namespace orvalis
