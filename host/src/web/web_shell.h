#pragma once
// The web side of the main window: the profile (persistent and named, or
// throw-away for automation), the packaged origin's handler with the content
// policy, the injected bridge, downloads, and the page.

#include <QObject>
#include <QUrl>
#include <memory>

#include "core/content/content_table.h"

class QWebEngineProfile;
class QWebEngineDownloadRequest;
class QWidget;

namespace orvalis {

class AppPage;
class AppSchemeHandler;
class CommandServer;

class WebShell : public QObject {
  Q_OBJECT
 public:
  WebShell(const ContentTable& content, const CommandServer& commands, bool throwAwayProfile);
  ~WebShell() override;

  AppPage* page() const { return page_.get(); }
  // A page for a stream window: the same profile and content policy, no command bridge.
  std::unique_ptr<AppPage> makeStreamPage() const;
  QUrl startUrl() const;
  // Parent of the save dialog for downloads.
  void setDialogParent(QWidget* parent) { dialogParent_ = parent; }

 private:
  QByteArray finishPage(const QByteArray& html) const;
  void onDownload(QWebEngineDownloadRequest* download);

  const CommandServer& commands_;
  QByteArray bridgeScript_;
  std::unique_ptr<QWebEngineProfile> profile_;
  std::unique_ptr<AppSchemeHandler> scheme_;
  std::unique_ptr<AppPage> page_;  // destroyed before the profile
  QWidget* dialogParent_ = nullptr;
};

}  // namespace orvalis
