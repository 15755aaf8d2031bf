/*
 * Turns the text of a request head into method, target and headers, giving up at the first
 * malformed line. The request line is checked first; header lines then go into a map under
 * lower-case names, so lookups must use lower case too.
 */
#include "core/commands/http_head.h"

namespace orvalis {

namespace {

bool isTokenChar(char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  return QByteArrayView("!#$%&'*+-.^_`|~").contains(c);
}

bool isToken(QByteArrayView s) {
  if (s.isEmpty()) return false;
  for (char c : s) {
    if (!isTokenChar(c)) return false;
  }
  return true;
}

}  // namespace

Result<HttpRequestHead> parseRequestHead(QByteArrayView head) {
  const QList<QByteArray> lines = head.toByteArray().split('\n');
  HttpRequestHead out;
  bool first = true;
  for (QByteArray line : lines) {
    if (line.endsWith('\r')) line.chop(1);
    if (first) {
      first = false;
      // Splitting at each space means a doubled space gives an extra, empty part and is refused.
      const QList<QByteArray> parts = line.split(' ');
      if (parts.size() != 3 || !isToken(parts[0]) || !parts[1].startsWith('/') ||
          (parts[2] != "HTTP/1.1" && parts[2] != "HTTP/1.0")) {
        return fail(QStringLiteral("malformed request line"));
      }
      out.method = parts[0];
      out.target = parts[1];
      continue;
    }
    if (line.isEmpty()) continue;
    if (line.front() == ' ' || line.front() == '\t') return fail(QStringLiteral("folded header line"));
    const qsizetype colon = line.indexOf(':');
    // Catches a missing colon (-1), an empty name (0) and a space before the colon, which is no
    // token character.
    if (colon <= 0 || !isToken(QByteArrayView(line).first(colon)))
      return fail(QStringLiteral("malformed header line"));
    const QByteArray name = line.left(colon).toLower();
    const QByteArray value = line.mid(colon + 1).trimmed();
    auto it = out.headers.find(name);
    if (it == out.headers.end()) {
      out.headers.insert(name, value);
    } else {
      // A repeated header is joined: "X-A: 1" then "x-a: 2" is stored as "1, 2".
      it.value() += ", " + value;
    }
  }
  if (first) return fail(QStringLiteral("empty request"));
  return out;
}

}  // namespace orvalis
