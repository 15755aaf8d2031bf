/*
 * Answers the engine's requests for packaged content. A request passes a method check, has its
 * path resolved against the content table, and is answered with the bytes and a content type
 * derived from the resolved path. The index page alone takes an extra step through the callback
 * given at construction.
 */
#include "web/app_scheme_handler.h"

#include <QBuffer>
#include <QWebEngineUrlRequestJob>
#include <cstdio>

#include "core/content/content_resolver.h"
#include "core/shell/startup_trace.h"

namespace orvalis {

AppSchemeHandler::AppSchemeHandler(const ContentTable& content,
                                   std::function<QByteArray(const QByteArray&)> finishPage, QObject* parent)
    : QWebEngineUrlSchemeHandler(parent), content_(content), finishPage_(std::move(finishPage)) {}

void AppSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job) {
  if (job->requestMethod() != "GET" && job->requestMethod() != "HEAD") {
    job->fail(QWebEngineUrlRequestJob::RequestDenied);
    return;
  }
  const QString path = resolveContentPath(job->requestUrl().path(QUrl::FullyDecoded),
                                          [this](const QString& p) { return content_.contains(p); });
  auto bytes = content_.read(path);
  if (!bytes) {
    std::fprintf(stderr, "orvalis: %s\n", qPrintable(bytes.error()));
    job->fail(QWebEngineUrlRequestJob::RequestFailed);
    return;
  }
  QByteArray body = std::move(bytes).value();
  // The comparison uses the resolved path, so any address that resolves to the index gets the
  // finished page.
  if (path == kIndexPath) {
    startupMark("console page requested");
    body = finishPage_(body);
  }
  // The job is the buffer's parent: the engine reads after this method returns, and the buffer
  // goes when the job does.
  auto* buffer = new QBuffer(job);
  buffer->setData(body);
  buffer->open(QIODevice::ReadOnly);
  job->reply(contentTypeFor(path), buffer);
}

}  // namespace orvalis
