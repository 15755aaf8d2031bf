#pragma once
// Which packaged file answers a request for a path, and with which type.

#include <QByteArray>
#include <QString>
#include <functional>

namespace orvalis {

inline const QString kIndexPath = QStringLiteral("/index.html");

// `path` is the decoded path of the request (query and fragment already gone).
// Tries the path itself (a trailing "/" meaning its index.html), then with
// ".html", then as a folder's index.html, and falls back to /index.html so that
// an address naming a section of the console still loads after a reload.
QString resolveContentPath(QString path, const std::function<bool(const QString&)>& exists);

// The content type that belongs to the file name's extension.
QByteArray contentTypeFor(const QString& path);

}  // namespace orvalis
