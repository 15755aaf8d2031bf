/*
 * Checks starting the program at login through a desktop entry, from the text up to the commands.
 * The first tests build entry text and judge whether it is in effect. The next ones register
 * autostart_get and autostart_set on an XdgAutostart facility, which keeps the entry as a file in
 * a temporary folder, and call them through run(). The last ones put small fakes in its place to
 * count changes or to fail on purpose. A successful autostart_set answers with the state read back
 * from the facility.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>
#include <optional>

#include "core/shell/autostart_commands.h"
#include "core/shell/autostart_entry.h"
#include "platform/linux/xdg_autostart.h"

using namespace orvalis;

namespace {

// A file that cannot be opened gives the same empty bytes as an empty file, so callers should
// compare with content they know is not empty.
QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Returns void because ASSERT_TRUE needs that, and a failure ends only this helper, not the
// calling test.
void writeAll(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

// Sends one command and hands back its answer. It suits only handlers that reply before dispatch
// returns, because the reply writes to a local of this function.
CommandResult run(const CommandRegistry& r, const QString& name, const QJsonValue& args = {}) {
  std::optional<CommandResult> out;
  CommandRequest req;
  req.name = name;
  req.args = args;
  r.dispatch(req, [&](CommandResult res) { out.emplace(std::move(res)); });
  EXPECT_TRUE(out.has_value());
  // EXPECT_TRUE has already marked the test as failed. The made-up error lets the caller go on
  // without reading an empty optional.
  return out ? *out : CommandResult(fail("no answer"));
}

}  // namespace

TEST(AutostartEntry, ExecArgumentsAreQuotedAndEscapedAsDesktopFilesNeed) {
  // A space, quote, dollar sign, backtick or backslash puts the argument in double quotes, and all
  // of these but the space also get a backslash. A percent sign is doubled but needs no quotes. An
  // empty argument becomes a pair of quotes, as it would otherwise vanish from the command line.
  const std::pair<const char*, const char*> cases[] = {
      {"/usr/bin/orvalis", "/usr/bin/orvalis"},
      {"--minimized", "--minimized"},
      {"/opt/My Apps/orvalis", "\"/opt/My Apps/orvalis\""},
      {"/opt/a\"b", "\"/opt/a\\\"b\""},
      {"/opt/$HOME/x", "\"/opt/\\$HOME/x\""},
      {"/opt/back`tick", "\"/opt/back\\`tick\""},
      {"/opt/back\\slash", "\"/opt/back\\\\slash\""},
      {"/opt/100%/x", "/opt/100%%/x"},  // not a field code
      {"", "\"\""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(desktopExecArgument(QString::fromUtf8(in)), out) << in;

  // The Exec value is a string value too: its backslashes are doubled once more.
  const QByteArray entry = buildAutostartEntry("/opt/back\\slash dir/orvalis", {"--minimized"});
  // One backslash in the path becomes two in the quoted argument and four in the file, which this
  // literal writes as eight. The newlines at both ends pin the whole line.
  EXPECT_TRUE(entry.contains("\nExec=\"/opt/back\\\\\\\\slash dir/orvalis\" --minimized\n"))
      << entry.constData();
  EXPECT_TRUE(entry.startsWith("[Desktop Entry]\n"));
  EXPECT_TRUE(entry.contains("\nType=Application\n"));
  EXPECT_TRUE(entry.contains("\nName=Orvalis\n"));
  EXPECT_TRUE(autostartEntryInEffect(entry));
}

TEST(AutostartEntry, InEffectUnlessTheUserSwitchedItOff) {
  // Either Hidden=true or X-GNOME-Autostart-enabled=false is enough to switch the entry off.
  // Blanks around "=" and Windows line ends make no difference, a commented-out key is ignored,
  // and where the key is given as true and then false the entry is off.
  const std::pair<const char*, bool> cases[] = {
      {"[Desktop Entry]\nType=Application\nExec=x\n", true},
      {"[Desktop Entry]\nExec=x\nHidden=true\n", false},
      {"[Desktop Entry]\nExec=x\nHidden = true\n", false},
      {"[Desktop Entry]\nExec=x\nHidden=false\n", true},
      {"[Desktop Entry]\nExec=x\nX-GNOME-Autostart-enabled=false\n", false},
      {"[Desktop Entry]\nExec=x\nX-GNOME-Autostart-enabled=true\n", true},
      {"[Desktop Entry]\nX-GNOME-Autostart-enabled=true\nX-GNOME-Autostart-enabled=false\n", false},
      {"[Desktop Entry]\nExec=x\n[Desktop Action quit]\nHidden=true\n", true},  // other groups do not count
      {"# Hidden=true\n[Desktop Entry]\nExec=x\n", true},
      {"[Desktop Entry]\r\nExec=x\r\nHidden=true\r\n", false},
  };
  for (const auto& [text, inEffect] : cases) EXPECT_EQ(autostartEntryInEffect(text), inEffect) << text;
}

TEST(XdgAutostart, RoundTripIncludingAnEntryTheUserDisabled) {
  QTemporaryDir home;
  const QString folder = home.filePath("config/autostart");  // created on demand
  XdgAutostart facility(folder, "/opt/Orvalis App/orvalis", {"--minimized"});
  CommandRegistry registry;
  registerAutostartCommands(registry, facility);

  EXPECT_EQ(run(registry, "autostart_get").value(), QJsonValue(false));
  EXPECT_EQ(run(registry, "autostart_set", QJsonObject{{"enabled", true}}).value(), QJsonValue(true));
  // Kept for two uses: the user's edit is made by adding a line to these bytes, and enabling again
  // must bring back exactly these bytes, without that line.
  const QByteArray written = readAll(facility.entryPath());
  EXPECT_TRUE(written.contains("\nExec=\"/opt/Orvalis App/orvalis\" --minimized\n")) << written.constData();
  EXPECT_TRUE(facility.entryPath().endsWith("/config/autostart/com.kendrow.screenmonitor.desktop"));
  EXPECT_EQ(run(registry, "autostart_get").value(), QJsonValue(true));

  // The user switches it off in the desktop's start-up settings.
  writeAll(facility.entryPath(), written + "Hidden=true\n");
  // The file still exists here, so the answer has to come from its content and not from its
  // presence.
  EXPECT_EQ(run(registry, "autostart_get").value(), QJsonValue(false));
  EXPECT_EQ(run(registry, "autostart_set", QJsonObject{{"enabled", true}}).value(), QJsonValue(true));
  EXPECT_EQ(readAll(facility.entryPath()), written);

  EXPECT_EQ(run(registry, "autostart_set", QJsonObject{{"enabled", false}}).value(), QJsonValue(false));
  EXPECT_FALSE(QFile::exists(facility.entryPath()));
  // Switching off when the entry is already gone is a success, not an error.
  EXPECT_EQ(run(registry, "autostart_set", QJsonObject{{"enabled", false}}).value(), QJsonValue(false));
}

TEST(XdgAutostart, FailuresAnswerTheSystemsErrorText) {
  if (geteuid() == 0) GTEST_SKIP() << "root ignores file permissions";
  QTemporaryDir home;
  QDir().mkpath(home.filePath("autostart"));
  // The owner may still list and enter the folder but not create files in it, so the folder is
  // found and the failure comes from writing the entry.
  QFile(home.path() + "/autostart").setPermissions(QFile::ReadOwner | QFile::ExeOwner);
  XdgAutostart facility(home.filePath("autostart"), "/usr/bin/orvalis", {"--minimized"});
  CommandRegistry registry;
  registerAutostartCommands(registry, facility);
  auto r = run(registry, "autostart_set", QJsonObject{{"enabled", true}});
  ASSERT_FALSE(r.ok());
  EXPECT_TRUE(r.error().startsWith("cannot write ")) << r.error().toStdString();
}

TEST(XdgAutostart, FailuresCanComeFromTheFileSystem) {
  QTemporaryDir home;
  // A regular file where the folder should be: nothing can be created under it, even as root.
  writeAll(home.filePath("autostart"), "not a folder");
  XdgAutostart facility(home.filePath("autostart"), "/usr/bin/orvalis", {"--minimized"});
  CommandRegistry registry;
  registerAutostartCommands(registry, facility);
  auto r = run(registry, "autostart_set", QJsonObject{{"enabled", true}});
  ASSERT_FALSE(r.ok());
  EXPECT_TRUE(r.error().startsWith("cannot create " + home.filePath("autostart") + ": "))
      << r.error().toStdString();
  // The text must go on after the colon, which shows that a reason is given. Its wording is left
  // open.
  EXPECT_GT(r.error().size(), QString("cannot create " + home.filePath("autostart") + ": ").size());
  // No entry can exist below a regular file, and reading that state answers false, not an error.
  EXPECT_EQ(run(registry, "autostart_get").value(), QJsonValue(false));
}

TEST(AutostartCommands, SetNeedsABoolean) {
  struct Fake : AutostartFacility {
    int changes = 0;
    Result<bool> isEnabled() override { return false; }
    // The comma operator counts the call first and then returns okStatus().
    Status enable() override { return ++changes, okStatus(); }
    Status disable() override { return ++changes, okStatus(); }
  } fake;
  CommandRegistry registry;
  registerAutostartCommands(registry, fake);
  // No arguments, an object without the key, a string and the number 1 are all refused. JSON keeps
  // 1 apart from true, so nothing is converted.
  for (const QJsonValue& args : std::initializer_list<QJsonValue>{QJsonValue(), QJsonValue(QJsonObject{}),
                                                                  QJsonValue(QJsonObject{{"enabled", "yes"}}),
                                                                  QJsonValue(QJsonObject{{"enabled", 1}})}) {
    auto r = run(registry, "autostart_set", args);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error(), "autostart_set needs a boolean `enabled`");
  }
  // Bad arguments must be refused before the facility is touched, so neither enable nor disable
  // may have run.
  EXPECT_EQ(fake.changes, 0);
}

TEST(AutostartCommands, ReadBackFailureIsReported) {
  // enable() succeeds while isEnabled() fails, so the error after switching on can only come from
  // reading the state back. disable() fails with another text, which shows that a failed change is
  // reported with its own error, ahead of the read-back.
  struct Fake : AutostartFacility {
    Result<bool> isEnabled() override { return fail("cannot read entry: Permission denied"); }
    Status enable() override { return okStatus(); }
    Status disable() override { return fail("cannot remove entry: Read-only file system"); }
  } fake;
  CommandRegistry registry;
  registerAutostartCommands(registry, fake);
  EXPECT_EQ(run(registry, "autostart_get").error(), "cannot read entry: Permission denied");
  EXPECT_EQ(run(registry, "autostart_set", QJsonObject{{"enabled", true}}).error(),
            "cannot read entry: Permission denied");
  EXPECT_EQ(run(registry, "autostart_set", QJsonObject{{"enabled", false}}).error(),
            "cannot remove entry: Read-only file system");
}
