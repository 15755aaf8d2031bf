/*
 * Checks how the page's Content-Security-Policy is composed and placed into the HTML. One fixed
 * set of sources goes through the builder, and a small parser turns the resulting text back into
 * directives that can be compared one by one. Further tests cover which service origins are
 * accepted and their WebSocket form, the nonce and script hash that the policy quotes, and the
 * position and escaping of the meta tag.
 */
#include "core/content/content_policy.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>

using namespace orvalis;

namespace {

// Every origin here is different, so a source that lands in the wrong directive shows up in the
// comparison.
PolicySources sources() {
  return {"orvalis://app",
          "https://monitor.example.com",
          "https://fonts.googleapis.com",
          "https://fonts.gstatic.com",
          "http://127.0.0.1:41234",
          "bm9uY2U=",
          {"'sha256-AAAA'", "'sha256-BBBB'"}};
}

// directive name -> its sources
QHash<QString, QStringList> parse(const QString& policy) {
  // Splits at ';' and takes the first word of each piece as the name: "img-src 'self' data:"
  // becomes img-src with two sources. A repeated directive fails the test, because browsers heed
  // only the first one and would ignore the rest.
  QHash<QString, QStringList> out;
  for (const QString& d : policy.split(';', Qt::SkipEmptyParts)) {
    QStringList words = d.trimmed().split(' ', Qt::SkipEmptyParts);
    const QString name = words.takeFirst();
    EXPECT_FALSE(out.contains(name)) << "duplicate " << name.toStdString();
    out.insert(name, words);
  }
  return out;
}

}  // namespace

TEST(ContentPolicy, EachKindAllowsExactlyItsSources) {
  const auto p = parse(buildContentPolicy(sources()));
  const QStringList self{"'self'", "orvalis://app"};
  // The lists are compared whole and in order, so an extra, missing or moved source fails.
  EXPECT_EQ(p.value("default-src"), (self));
  // The outer parentheses keep the commas inside the braces from being read as further macro
  // arguments.
  EXPECT_EQ(p.value("script-src"), (self + QStringList{"'sha256-AAAA'", "'sha256-BBBB'"}));
  EXPECT_EQ(p.value("style-src"), (self + QStringList{"'nonce-bm9uY2U='", "https://fonts.googleapis.com"}));
  EXPECT_EQ(p.value("img-src"), (self + QStringList{"data:", "blob:", "https://monitor.example.com"}));
  EXPECT_EQ(p.value("media-src"), (self + QStringList{"blob:"}));
  EXPECT_EQ(p.value("font-src"), (self + QStringList{"data:", "https://fonts.gstatic.com"}));
  EXPECT_EQ(p.value("connect-src"),
            (self + QStringList{"http://127.0.0.1:41234", "https://monitor.example.com",
                                "wss://monitor.example.com"}));
  // Nothing opens inline code or eval.
  EXPECT_FALSE(buildContentPolicy(sources()).contains("unsafe"));
}

TEST(ContentPolicy, ServiceOriginAndItsWebSocketForm) {
  struct Case {
    const char* origin;
    bool accepted;
    const char* ws;
  };
  const Case cases[] = {
      {"https://monitor.example.com", true, "wss://monitor.example.com"},
      {"https://monitor.example.com:8443", true, "wss://monitor.example.com:8443"},
      {"http://127.0.0.1:5180", true, "ws://127.0.0.1:5180"},
      {"http://localhost:5180", true, "ws://localhost:5180"},
      {"http://[::1]:5180", true, "ws://[::1]:5180"},
      {"http://127.0.0.1", true, "ws://127.0.0.1"},
      {"http://monitor.example.com", false, ""},
      {"http://127.0.0.1.example.com", false, ""},
      {"http://localhost.evil:80", false, ""},
      {"ftp://127.0.0.1", false, ""},
      {"https://", false, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(isAcceptableServiceOrigin(c.origin), c.accepted) << c.origin;
    auto ws = websocketOrigin(QString::fromUtf8(c.origin));
    // Both functions have to agree: an origin that is refused has no WebSocket form either.
    EXPECT_EQ(ws.ok(), c.accepted) << c.origin;
    if (ws.ok()) {
      EXPECT_EQ(ws.value(), QString::fromUtf8(c.ws));
    }
  }
  // Checked while compiling, too.
  static_assert(isAcceptableServiceOrigin("https://a.example"));
  static_assert(!isAcceptableServiceOrigin("http://a.example"));
}

TEST(ContentPolicy, LoopBackServiceUsesPlainWebSockets) {
  PolicySources s = sources();
  s.serviceOrigin = "http://127.0.0.1:5180";
  const auto p = parse(buildContentPolicy(s));
  EXPECT_TRUE(p.value("connect-src").contains("ws://127.0.0.1:5180"));
  // Searches the whole directive, so a wss form left beside the ws one would fail as well.
  EXPECT_FALSE(p.value("connect-src").join(' ').contains("wss:"));
}

TEST(ContentPolicy, NoncesAreFreshAndHashesMatchTheScriptText) {
  QSet<QString> seen;
  for (int i = 0; i < 50; ++i) {
    const QString n = makeNonce();
    // The nonce is base64 text for 16 random bytes; the set afterwards shows that no two of the
    // fifty are equal.
    EXPECT_EQ(QByteArray::fromBase64(n.toLatin1()).size(), 16);
    seen.insert(n);
  }
  EXPECT_EQ(seen.size(), 50);
  // echo -n "alert(1)" | openssl dgst -sha256 -binary | base64
  EXPECT_EQ(sha256Source("alert(1)"), "'sha256-bhHHL3z2vDgxUt0W3dWQOrprscmda2Y5pLsLg4GF+pI='");
}

TEST(ContentPolicy, PageGetsTheNonceAndThePolicyBeforeAnythingItCovers) {
  const QByteArray html =
      "<!doctype html>\n<html lang=\"en\">\n  <head>\n    <meta charset=\"UTF-8\" />\n"
      "    <style nonce=\"__ORVALIS_STYLE_NONCE__\">body{margin:0}</style>\n"
      "    <script src=\"/theme-boot.js\"></script>\n  </head>\n  <body></body>\n</html>\n";
  // This policy contains an ampersand and a double quote to force escaping, and the nonce holds
  // the base64 characters + / = that must reach the style tag unchanged.
  const QByteArray page = applyPolicyToPage(html, "default-src 'self'; style-src 'nonce-abc&\"'", "abc+/=");
  EXPECT_FALSE(page.contains("__ORVALIS_STYLE_NONCE__"));
  EXPECT_TRUE(page.contains("<style nonce=\"abc+/=\">"));
  const qsizetype meta = page.indexOf("<meta http-equiv=\"Content-Security-Policy\"");
  ASSERT_GE(meta, 0);
  EXPECT_GT(meta, page.indexOf("<meta charset"));  // the charset stays first
  // A policy in a meta tag governs only what follows it, so it has to stand before the first style
  // and script.
  EXPECT_LT(meta, page.indexOf("<style"));
  EXPECT_LT(meta, page.indexOf("<script"));
  // The attribute is escaped, so the policy cannot break out of it.
  EXPECT_TRUE(page.contains("content=\"default-src 'self'; style-src 'nonce-abc&amp;&quot;'\""));

  // Without a charset declaration it opens <head>; without <head> it leads the document.
  const QByteArray noCharset =
      applyPolicyToPage("<html><HEAD class=x><title>t</title></HEAD></html>", "p", "n");
  // The tag is found in upper case and with an attribute, and the policy goes after its closing
  // bracket.
  EXPECT_TRUE(noCharset.startsWith("<html><HEAD class=x>\n    <meta http-equiv"));
  EXPECT_TRUE(applyPolicyToPage("<p>hi</p>", "p", "n").startsWith("<meta http-equiv"));
}
