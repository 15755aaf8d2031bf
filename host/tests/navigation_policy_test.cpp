#include "core/navigation_policy.h"

#include <gtest/gtest.h>

using namespace orvalis;

TEST(NavigationPolicy, MainWindowStaysHomeButForTheSignOnRoundTrip) {
  using D = NavigationDecision;
  using K = NavigationKind;
  const QString app = "orvalis://app";
  const QUrl home("orvalis://app/live");
  const QUrl idp("https://login.idp.example/authorize?x=1");
  struct Case {
    const char* what;
    QUrl target;
    K kind;
    bool mainFrame;
    QUrl current;
    D expected;
  };
  const Case cases[] = {
      {"first load", QUrl("orvalis://app/"), K::Other, true, QUrl(), D::Allow},
      {"own section", QUrl("orvalis://app/employee?x"), K::LinkClicked, true, home, D::Allow},
      {"link to another site", QUrl("https://docs.example/help"), K::LinkClicked, true, home,
       D::OpenExternally},
      {"mail link", QUrl("mailto:help@example.com"), K::LinkClicked, true, home, D::OpenExternally},
      {"file link", QUrl("file:///etc/passwd"), K::LinkClicked, true, home, D::Block},
      {"script sends the window to the provider", idp, K::Other, true, home, D::Allow},
      {"provider's own links", QUrl("https://login.idp.example/forgot"), K::LinkClicked, true, idp, D::Allow},
      {"provider redirects to the service", QUrl("http://127.0.0.1:5180/api/auth/sso/cb"), K::Other, true,
       idp, D::Allow},
      {"service sends the window back", QUrl("orvalis://app/?sso=success"), K::Other, true,
       QUrl("http://127.0.0.1:5180/api/auth/sso/cb"), D::Allow},
      {"script to a file", QUrl("file:///tmp/x.html"), K::Other, true, home, D::Block},
      {"script to data", QUrl("data:text/html,hi"), K::Other, true, home, D::Block},
      {"frames are the policy's business", QUrl("https://embed.example/"), K::Other, false, home, D::Allow},
      {"look-alike origin", QUrl("orvalis://app.evil/"), K::LinkClicked, true, home, D::Block},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(decideNavigation(c.target, c.kind, c.mainFrame, c.current, app), c.expected) << c.what;
  }
}

TEST(NavigationPolicy, NewWindowsNeverOpenInTheProgram) {
  const QString app = "orvalis://app";
  EXPECT_EQ(decideNewWindow(QUrl("https://example.com/demo"), app), NavigationDecision::OpenExternally);
  EXPECT_EQ(decideNewWindow(QUrl("orvalis://app/?view=stream"), app), NavigationDecision::Block);
  EXPECT_EQ(decideNewWindow(QUrl("javascript:alert(1)"), app), NavigationDecision::Block);
  EXPECT_EQ(decideNewWindow(QUrl("blob:orvalis://app/123"), app), NavigationDecision::Block);
}
