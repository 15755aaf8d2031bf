/*
 * Turns a request path into one packaged file name, and a file name into a content type. The
 * lookup reads no storage: the caller's `exists` says what is there, candidates are tried in a
 * fixed order and the first hit wins. The type comes from the name alone, so ask for it with the
 * resolved path: "/about" has no extension, "/about.html" has one.
 */
#include "core/content/content_resolver.h"

#include <QHash>

namespace orvalis {

QString resolveContentPath(QString path, const std::function<bool(const QString&)>& exists) {
  if (!path.startsWith(u'/')) path.prepend(u'/');
  // An empty path is "/" by now, so it too becomes "/index.html".
  if (path.endsWith(u'/')) path += QStringLiteral("index.html");
  if (exists(path)) return path;
  // For "/docs", "/docs.html" is tried before "/docs/index.html", so a page wins over a folder of
  // the same name.
  if (const QString html = path + QStringLiteral(".html"); exists(html)) return html;
  if (const QString index = path + QStringLiteral("/index.html"); exists(index)) return index;
  // Returned without asking `exists`, so the caller must still cope with a missing index.
  return kIndexPath;
}

QByteArray contentTypeFor(const QString& path) {
  static const QHash<QString, QByteArray> types = {
      {QStringLiteral("html"), "text/html"},
      {QStringLiteral("htm"), "text/html"},
      {QStringLiteral("js"), "text/javascript"},
      {QStringLiteral("mjs"), "text/javascript"},
      {QStringLiteral("css"), "text/css"},
      {QStringLiteral("json"), "application/json"},
      {QStringLiteral("map"), "application/json"},
      {QStringLiteral("webmanifest"), "application/manifest+json"},
      {QStringLiteral("svg"), "image/svg+xml"},
      {QStringLiteral("png"), "image/png"},
      {QStringLiteral("jpg"), "image/jpeg"},
      {QStringLiteral("jpeg"), "image/jpeg"},
      {QStringLiteral("gif"), "image/gif"},
      {QStringLiteral("webp"), "image/webp"},
      {QStringLiteral("avif"), "image/avif"},
      {QStringLiteral("ico"), "image/x-icon"},
      {QStringLiteral("woff"), "font/woff"},
      {QStringLiteral("woff2"), "font/woff2"},
      {QStringLiteral("ttf"), "font/ttf"},
      {QStringLiteral("otf"), "font/otf"},
      {QStringLiteral("wasm"), "application/wasm"},
      {QStringLiteral("txt"), "text/plain"},
      {QStringLiteral("mp4"), "video/mp4"},
      {QStringLiteral("webm"), "video/webm"},
      {QStringLiteral("mp3"), "audio/mpeg"},
      {QStringLiteral("wav"), "audio/wav"},
      {QStringLiteral("ogg"), "audio/ogg"},
  };
  const qsizetype slash = path.lastIndexOf(u'/');
  const qsizetype dot = path.lastIndexOf(u'.');
  // A dot before the last slash belongs to a folder: "/v1.2/readme" has its dot at 3 and its slash
  // at 5. With neither present both are -1, which lands here too.
  if (dot <= slash) return "application/octet-stream";
  return types.value(path.mid(dot + 1).toLower(), "application/octet-stream");
}

}  // namespace orvalis
