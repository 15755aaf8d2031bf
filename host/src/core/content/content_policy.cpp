/*
 * Builds the page's content policy and writes it into the served HTML. buildContentPolicy joins
 * the sources into directives, with websocketOrigin supplying the socket form of the service
 * origin; applyPolicyToPage then inserts the finished text as a meta element. Both steps must be
 * given the same nonce, or the styles carrying it will not match the policy.
 */
#include "core/content/content_policy.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace orvalis {

// Stops the build when the configured origin is unacceptable; websocketOrigin repeats the check at
// run time for the origin it receives.
static_assert(isAcceptableServiceOrigin(ORVALIS_SERVICE_ORIGIN),
              "the service origin must be https, or http on the loop-back interface");

Result<QString> websocketOrigin(const QString& serviceOrigin) {
  const QByteArray utf8 = serviceOrigin.toUtf8();
  if (!isAcceptableServiceOrigin(std::string_view(utf8.constData(), utf8.size()))) {
    return fail(QStringLiteral("service origin %1 is neither https nor loop-back http").arg(serviceOrigin));
  }
  // The 8 and 7 are the lengths of the two scheme prefixes, so host and port carry over unchanged.
  if (serviceOrigin.startsWith(QStringLiteral("https://")))
    return QStringLiteral("wss://") + serviceOrigin.mid(8);
  return QStringLiteral("ws://") + serviceOrigin.mid(7);
}

QString buildContentPolicy(const PolicySources& s) {
  const QString self = QStringLiteral("'self' ") + s.appOrigin;
  QStringList scripts{self};
  scripts += s.scriptHashes;
  QStringList connect{self, s.commandOrigin, s.serviceOrigin};
  // An origin that websocketOrigin refuses adds no socket source.
  if (auto ws = websocketOrigin(s.serviceOrigin)) connect << ws.value();
  const QStringList directives{
      QStringLiteral("default-src ") + self,
      QStringLiteral("script-src ") + scripts.join(u' '),
      QStringLiteral("style-src %1 'nonce-%2' %3").arg(self, s.styleNonce, s.fontStyleHost),
      QStringLiteral("img-src %1 data: blob: %2").arg(self, s.serviceOrigin),
      QStringLiteral("media-src %1 blob:").arg(self),
      QStringLiteral("font-src %1 data: %2").arg(self, s.fontFileHost),
      QStringLiteral("connect-src ") + connect.join(u' '),
  };
  return directives.join(QStringLiteral("; "));
}

QString makeNonce() {
  quint32 words[4];
  QRandomGenerator::system()->fillRange(words);
  return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(words), sizeof words).toBase64());
}

QString sha256Source(const QByteArray& script) {
  // The hash covers the exact bytes, so even one changed space in the script needs a new source.
  const QByteArray digest = QCryptographicHash::hash(script, QCryptographicHash::Sha256).toBase64();
  return QStringLiteral("'sha256-%1'").arg(QString::fromLatin1(digest));
}

QByteArray applyPolicyToPage(const QByteArray& html, const QString& policy, const QString& nonce) {
  QByteArray page = html;
  page.replace(kStyleNoncePlaceholder, nonce.toUtf8());
  const QByteArray meta =
      "<meta http-equiv=\"Content-Security-Policy\" content=\"" + policy.toHtmlEscaped().toUtf8() + "\">";
  // The policy covers only what comes after it, so it goes first in <head>
  // (after the charset declaration, which must stay within the first bytes).
  static const QRegularExpression charsetTag(QStringLiteral("<meta\\s[^>]*charset[^>]*>"),
                                             QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression headTag(QStringLiteral("<head(\\s[^>]*)?>"),
                                          QRegularExpression::CaseInsensitiveOption);
  // Latin-1 gives one character per byte, so the match offset is also a byte offset in page, even
  // after multi-byte UTF-8 text.
  const QString latin = QString::fromLatin1(page);
  auto m = charsetTag.match(latin);
  if (!m.hasMatch()) m = headTag.match(latin);
  // With neither tag found, the policy goes before everything else.
  if (m.hasMatch()) {
    page.insert(m.capturedEnd(), "\n    " + meta);
  } else {
    page.prepend(meta + "\n");
  }
  return page;
}

}  // namespace orvalis
