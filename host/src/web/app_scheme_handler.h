#pragma once
// Serves the packaged console under the application's private origin.

#include <QWebEngineUrlSchemeHandler>
#include <functional>

#include "core/content/content_table.h"

namespace orvalis {

class AppSchemeHandler : public QWebEngineUrlSchemeHandler {
  Q_OBJECT
 public:
  // `finishPage` turns the packaged index.html into the served page (nonce, policy).
  AppSchemeHandler(const ContentTable& content, std::function<QByteArray(const QByteArray&)> finishPage,
                   QObject* parent = nullptr);

  void requestStarted(QWebEngineUrlRequestJob* job) override;

 private:
  const ContentTable& content_;
  std::function<QByteArray(const QByteArray&)> finishPage_;
};

}  // namespace orvalis
