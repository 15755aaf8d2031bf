#pragma once
// The content policy of the main window, delivered inside the served page as a
// <meta> element (the web view cannot add response headers to packaged files).

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <string_view>

#include "core/result.h"

namespace orvalis {

inline constexpr auto kStyleNoncePlaceholder = "__ORVALIS_STYLE_NONCE__";

struct PolicySources {
  QString appOrigin;         // the packaged origin, e.g. orvalis://app
  QString serviceOrigin;     // https://host[:port], or http on loop-back for the local stand-in
  QString fontStyleHost;     // web-font style sheets
  QString fontFileHost;      // web-font files
  QString commandOrigin;     // the loop-back command channel, http://127.0.0.1:PORT
  QString styleNonce;        // fresh for every served page
  QStringList scriptHashes;  // CSP hash sources of scripts the host injects, e.g. 'sha256-...'
};

namespace detail {
constexpr bool startsWith(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}
}  // namespace detail

// https anywhere; plain http only on the loop-back interface (the stand-in).
constexpr bool isAcceptableServiceOrigin(std::string_view origin) {
  if (detail::startsWith(origin, "https://")) return origin.size() > 8;
  if (!detail::startsWith(origin, "http://")) return false;
  const std::string_view rest = origin.substr(7);
  std::string_view host;
  if (detail::startsWith(rest, "[")) {
    host = rest.substr(0, rest.find(']') == std::string_view::npos ? rest.size() : rest.find(']') + 1);
  } else {
    host = rest.substr(0, rest.find(':'));
  }
  const std::string_view after = rest.substr(host.size());
  if (!after.empty() && after.front() != ':') return false;
  return host == "127.0.0.1" || host == "localhost" || host == "[::1]";
}

// The WebSocket form of the service origin: https -> wss, loop-back http -> ws.
Result<QString> websocketOrigin(const QString& serviceOrigin);

QString buildContentPolicy(const PolicySources& sources);

// 128 random bits, base64.
QString makeNonce();

// The CSP hash source of a script text: 'sha256-BASE64'.
QString sha256Source(const QByteArray& script);

// Fills the style-nonce placeholder and puts the policy at the top of <head>.
QByteArray applyPolicyToPage(const QByteArray& html, const QString& policy, const QString& nonce);

}  // namespace orvalis
