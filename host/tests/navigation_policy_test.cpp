/*
 * Checks where the main window may navigate, which new windows may open, and how a sign-on
 * temporarily widens the first rule. The two decisions are functions of their arguments, tested by
 * tables. SignOnRoundTrip holds the state between calls: it watches requests and shown pages, and
 * its answer corresponds to the sign-on flag that decideNavigation takes.
 */
#include "core/shell/navigation_policy.h"

#include <gtest/gtest.h>

using namespace orvalis;

namespace {
const QString kApp = "orvalis://app";
const QString kService = "https://monitor.example.com";
}  // namespace

TEST(NavigationPolicy, MainWindowStaysHomeUnlessASignOnIsUnderway) {
  using D = NavigationDecision;
  const QUrl home("orvalis://app/live");
  const QUrl idp("https://login.idp.example/authorize?x=1");
  struct Case {
    const char* what;
    QUrl target;
    bool mainFrame;
    QUrl current;
    bool signOn;
    D expected;
  };
  // With no sign-on, web and mail links go to an outside program and other foreign addresses are
  // blocked. A sign-on lets web pages load in the window but still not a file. Frames inside the
  // page are allowed through here.
  const Case cases[] = {
      {"first load", QUrl("orvalis://app/"), true, QUrl(), false, D::Allow},
      {"own section", QUrl("orvalis://app/employee?x"), true, home, false, D::Allow},
      {"another site", QUrl("https://docs.example/help"), true, home, false, D::OpenExternally},
      {"mail link", QUrl("mailto:help@example.com"), true, home, false, D::OpenExternally},
      {"file link", QUrl("file:///etc/passwd"), true, home, false, D::Block},
      {"data address", QUrl("data:text/html,hi"), true, home, false, D::Block},
      {"to the provider after the start call", idp, true, home, true, D::Allow},
      {"a file, even then", QUrl("file:///tmp/x.html"), true, home, true, D::Block},
      {"provider's own pages", QUrl("https://login.idp.example/mfa"), true, idp, true, D::Allow},
      {"provider redirects to the service", QUrl("https://monitor.example.com/api/auth/sso/cb"), true, idp,
       true, D::Allow},
      {"service sends the window back", QUrl("orvalis://app/?sso=success"), true,
       QUrl("https://monitor.example.com/api/auth/sso/cb"), true, D::Allow},
      {"frames are the policy's business", QUrl("https://embed.example/"), false, home, false, D::Allow},
      {"look-alike origin", QUrl("orvalis://app.evil/"), true, home, false, D::Block},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(decideNavigation(c.target, c.mainFrame, c.current, kApp, c.signOn), c.expected) << c.what;
  }
}

TEST(NavigationPolicy, OnlyAMachinesStreamGetsAWindowOfTheProgram) {
  using D = NavigationDecision;
  struct Case {
    const char* what;
    QUrl target;
    D decision;
    QString machine;
  };
  // The id is decoded as form data: in "vm+1%2Fb" the plus becomes a blank and %2F a slash, giving
  // "vm 1/b". The view must be exactly "stream" and the id must not be empty.
  const Case cases[] = {
      {"stream of one machine", QUrl("orvalis://app/vms?view=stream&vmId=vm-7&vmName=DEV"),
       D::OpenStreamWindow, "vm-7"},
      {"form-encoded id, fragment kept", QUrl("orvalis://app/?view=stream&vmId=vm+1%2Fb&employee=J#top"),
       D::OpenStreamWindow, "vm 1/b"},
      {"stream without a machine", QUrl("orvalis://app/?view=stream"), D::Block, ""},
      {"stream with an empty machine", QUrl("orvalis://app/?view=stream&vmId="), D::Block, ""},
      {"the console itself", QUrl("orvalis://app/?vmId=vm-7"), D::Block, ""},
      {"another face", QUrl("orvalis://app/?view=streams&vmId=vm-7"), D::Block, ""},
      {"look-alike origin", QUrl("orvalis://app.evil/?view=stream&vmId=vm-7"), D::Block, ""},
      {"a web site with the same query", QUrl("https://example.com/?view=stream&vmId=vm-7"),
       D::OpenExternally, ""},
      {"script address", QUrl("javascript:alert(1)"), D::Block, ""},
      {"blob of the packaged origin", QUrl("blob:orvalis://app/123"), D::Block, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(decideNewWindow(c.target, kApp), c.decision) << c.what;
    // The machine id is empty whenever the decision is not a stream window, so the two functions
    // must judge an address alike.
    EXPECT_EQ(streamWindowMachine(c.target, kApp), c.machine) << c.what;
  }
}

TEST(SignOnRoundTrip, OpensWithTheStartCallAndClosesOnReturn) {
  // Times are passed in as plain milliseconds, so the test can move the clock without waiting.
  SignOnRoundTrip trip(kService, kApp);
  EXPECT_FALSE(trip.underway(0));

  // Other calls, other methods, other hosts do not open the way out.
  trip.noteRequest(QUrl(kService + "/api/auth/sso/connections"), "GET", 0);
  // The right path with the wrong method; the next two have a foreign host and a longer path.
  trip.noteRequest(QUrl(kService + "/api/auth/sso/abc/start"), "POST", 0);
  trip.noteRequest(QUrl("https://evil.example/api/auth/sso/abc/start"), "GET", 0);
  trip.noteRequest(QUrl(kService + "/api/auth/sso/abc/start/x"), "GET", 0);
  EXPECT_FALSE(trip.underway(0));

  trip.noteRequest(QUrl(kService + "/api/auth/sso/abc/start?r=1"), "GET", 1000);
  EXPECT_TRUE(trip.underway(1000));
  // The window's last millisecond still counts; one later, the sign-on has lapsed.
  EXPECT_TRUE(trip.underway(1000 + SignOnRoundTrip::kStartWindowMs));
  EXPECT_FALSE(trip.underway(1001 + SignOnRoundTrip::kStartWindowMs));  // the window never left

  trip.noteRequest(QUrl(kService + "/api/auth/sso/abc/start"), "GET", 5000);
  // Once a foreign page is shown, the start window no longer limits the sign-on, so a user may
  // take long at the provider.
  trip.noteShown(QUrl("https://login.idp.example/authorize"));
  EXPECT_TRUE(trip.underway(5000 + 10 * SignOnRoundTrip::kStartWindowMs));  // as long as it takes
  trip.noteShown(QUrl("orvalis://app/?sso=success"));
  // Only 1 ms after the start at 5000, so it is the return home that ends the sign-on and not the
  // time limit.
  EXPECT_FALSE(trip.underway(5001));  // home again: the next departure needs a new start
}
