#pragma once
// Where the main window may go. It stays on the packaged origin; the single
// sign-on round trip (a script-driven move to the identity provider, its own
// pages and redirects, and the service sending the window back) is the one
// exception. Links to other sites open in the system browser.

#include <QString>
#include <QUrl>

namespace orvalis {

enum class NavigationKind { LinkClicked, Other };
enum class NavigationDecision { Allow, OpenExternally, Block };

bool isSameOrigin(const QUrl& url, const QString& origin);

NavigationDecision decideNavigation(const QUrl& target, NavigationKind kind, bool isMainFrame,
                                    const QUrl& current, const QString& appOrigin);

// window.open and target=_blank: never a second window of the program.
NavigationDecision decideNewWindow(const QUrl& target, const QString& appOrigin);

}  // namespace orvalis
