/*
 * Checks how a request path is mapped to a packaged file and how that file's content type is
 * chosen. Both are tables of inputs and expected results, and the set of files is a fixed list in
 * memory, so no disk is involved.
 */
#include "core/content/content_resolver.h"

#include <gtest/gtest.h>

#include <QSet>

using namespace orvalis;

TEST(ContentResolver, ResolvesInTheDocumentedOrder) {
  const QSet<QString> files{"/index.html",          "/favicon.svg", "/assets/index-abc.js",
                            "/employee/index.html", "/about.html",  "/about/index.html",
                            "/docs/index.html"};
  // The resolver asks this callback whether a path exists. "/about" matches both "/about.html" and
  // "/about/index.html" in the list, which makes the order of attempts visible; "/employee" has no
  // ".html" file and goes on to its folder index.
  const auto exists = [&](const QString& p) { return files.contains(p); };
  struct Case {
    const char* request;
    const char* served;
  };
  const Case cases[] = {
      {"/", "/index.html"},              // trailing slash gets index.html
      {"", "/index.html"},               // no path at all
      {"/favicon.svg", "/favicon.svg"},  // the entry itself
      {"/assets/index-abc.js", "/assets/index-abc.js"},
      {"/about", "/about.html"},      // ".html" before "/index.html"
      {"/docs", "/docs/index.html"},  // folder index
      {"/employee/", "/employee/index.html"},
      {"/employee", "/employee/index.html"},
      {"/live", "/index.html"},                   // a section address: the console
      {"/assets/missing-123.js", "/index.html"},  // missing script: the console too
      {"/docs/", "/docs/index.html"},
      {"/nothing/", "/index.html"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(resolveContentPath(QString::fromUtf8(c.request), exists), QString::fromUtf8(c.served))
        << c.request;
  }
}

TEST(ContentResolver, ContentTypeFollowsTheExtension) {
  // Case is ignored, as "/a.PNG" shows, and only a dot in the last path segment counts:
  // "/dir.d/noext" has no extension. Unknown or absent extensions get the generic binary type.
  const std::pair<const char*, const char*> cases[] = {
      {"/index.html", "text/html"},
      {"/assets/a.js", "text/javascript"},
      {"/assets/a.mjs", "text/javascript"},
      {"/assets/a.css", "text/css"},
      {"/favicon.svg", "image/svg+xml"},
      {"/a.PNG", "image/png"},
      {"/f.woff2", "font/woff2"},
      {"/f.woff", "font/woff"},
      {"/a.json", "application/json"},
      {"/a.wasm", "application/wasm"},
      {"/a.webp", "image/webp"},
      {"/noext", "application/octet-stream"},
      {"/dir.d/noext", "application/octet-stream"},
      {"/a.unknown", "application/octet-stream"},
  };
  for (const auto& [path, type] : cases) EXPECT_EQ(contentTypeFor(QString::fromUtf8(path)), type) << path;
}
