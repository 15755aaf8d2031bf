/*
 * Assembles the web side in a fixed order: the profile, the scheme handler installed on it, then
 * the page that loads through both. The bridge script is built once at construction and used
 * twice, injected into the console page and hashed into the content policy. Stream pages share the
 * profile and handler but do not receive the script. Downloads from either kind of page arrive at
 * one handler, because the profile reports them.
 */
#include "web/web_shell.h"

#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>

#include "core/app_identity.h"
#include "core/commands/bridge_script.h"
#include "core/commands/command_server.h"
#include "core/content/content_policy.h"
#include "web/app_page.h"
#include "web/app_scheme_handler.h"
#include "web/engine_setup.h"

namespace orvalis {

namespace {

std::unique_ptr<QWebEngineProfile> makeProfile(bool throwAway) {
  // A profile without a name keeps its data in memory, so nothing from the run is left on disk.
  if (throwAway) return std::make_unique<QWebEngineProfile>();  // off the record
  auto profile = std::make_unique<QWebEngineProfile>(QStringLiteral("main"));
  const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
  profile->setPersistentStoragePath(QDir(data).filePath(identity::kAppId + QStringLiteral("/web")));
  profile->setCachePath(QDir(cache).filePath(identity::kAppId + QStringLiteral("/web")));
  // Cookies with a lifetime survive restarts (the service's refresh cookie).
  profile->setPersistentCookiesPolicy(QWebEngineProfile::AllowPersistentCookies);
  return profile;
}

void configure(QWebEngineSettings* s) {
  s->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, true);
  s->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, true);
  // Live video starts without a click.
  s->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
  s->setAttribute(QWebEngineSettings::AllowRunningInsecureContent, false);
  s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
  s->setAttribute(QWebEngineSettings::PdfViewerEnabled, false);
  s->setAttribute(QWebEngineSettings::NavigateOnDropEnabled, false);
}

}  // namespace

WebShell::WebShell(const ContentTable& content, const CommandServer& commands, bool throwAwayProfile)
    : commands_(commands),
      bridgeScript_(bridgeScript({identity::kAppOrigin, commands.origin(), commands.secret()})),
      profile_(makeProfile(throwAwayProfile)) {
  // The callback captures `this`, so the handler must not serve a page once this object is gone.
  scheme_ = std::make_unique<AppSchemeHandler>(content,
                                               [this](const QByteArray& html) { return finishPage(html); });
  profile_->installUrlSchemeHandler(appScheme(), scheme_.get());
  configure(profile_->settings());
  connect(profile_.get(), &QWebEngineProfile::downloadRequested, this, &WebShell::onDownload);

  QWebEngineScript bridge;
  bridge.setName(QStringLiteral("orvalis-bridge"));
  bridge.setSourceCode(QString::fromUtf8(bridgeScript_));
  // Injection at document creation puts the bridge in place before the page's own scripts run, and
  // the main world is the one those scripts can see.
  bridge.setInjectionPoint(QWebEngineScript::DocumentCreation);
  bridge.setWorldId(QWebEngineScript::MainWorld);
  bridge.setRunsOnSubFrames(false);
  page_ = std::make_unique<AppPage>(profile_.get(), identity::kAppOrigin, identity::kServiceOrigin);
  // The script goes into this page's collection, not the profile's; in the profile's it would
  // reach stream pages too.
  page_->scripts().insert(bridge);
}

WebShell::~WebShell() {
  // A page must go before its profile. Resetting the profile here also ends it before `scheme_`,
  // which member order alone would destroy first while still installed.
  page_.reset();
  profile_.reset();
}

std::unique_ptr<AppPage> WebShell::makeStreamPage() const {
  return std::make_unique<AppPage>(profile_.get(), identity::kAppOrigin, identity::kServiceOrigin);
}

QUrl WebShell::startUrl() const { return QUrl(identity::kAppOrigin + QStringLiteral("/")); }

QByteArray WebShell::finishPage(const QByteArray& html) const {
  // A new nonce is made each time the index is served, and the same value goes into the policy and
  // the page; if they differed, the browser would refuse what the nonce is meant to admit.
  const QString nonce = makeNonce();
  const PolicySources sources{
      identity::kAppOrigin,          identity::kServiceOrigin, identity::kFontStyleHost,
      identity::kFontFileHost,       commands_.origin(),       nonce,
      {sha256Source(bridgeScript_)},
  };
  return applyPolicyToPage(html, buildContentPolicy(sources), nonce);
}

void WebShell::onDownload(QWebEngineDownloadRequest* download) {
  // Saved where the user chooses, or not at all. The engine drops a download
  // that is not accepted before this returns, hence the modal dialog.
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
  const QString file = QFileDialog::getSaveFileName(dialogParent_, tr("Save file"),
                                                    QDir(folder).filePath(download->suggestedFileName()));
  // An empty name means the dialog was cancelled.
  if (file.isEmpty()) {
    download->cancel();
    return;
  }
  const QFileInfo info(file);
  // Folder and name are set before `accept()`, since they can no longer be changed once the
  // download has started.
  download->setDownloadDirectory(info.absolutePath());
  download->setDownloadFileName(info.fileName());
  download->accept();
}

}  // namespace orvalis
