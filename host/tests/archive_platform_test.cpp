/*
 * Checks the Linux archive platform against the real environment, disk and Qt dialog. Environment
 * variables are swapped for one scope at a time to steer the data folder and the device name, and
 * free space is compared with the figure Qt reports. The picker test finds the open dialog among
 * the application's windows and answers it in code, so it needs an existing QApplication.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QFileDialog>
#include <QStorageInfo>
#include <QSysInfo>
#include <QTemporaryDir>
#include <optional>

#include "platform/linux/archive_platform_linux.h"
#include "platform/linux/archive_system.h"

namespace orvalis {
namespace {

// Sets (or with nullopt unsets) an environment variable for one scope.
class ScopedEnv {
 public:
  // Keeps only the pointer, so name must outlive the object, as a literal does. The old value is
  // saved before set() replaces it, with nullopt for a variable that was not set, which differs
  // from one set to an empty value.
  ScopedEnv(const char* name, std::optional<QByteArray> value)
      : name_(name), old_(qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt) {
    set(value);
  }
  ~ScopedEnv() { set(old_); }

 private:
  void set(const std::optional<QByteArray>& value) {
    if (value) {
      qputenv(name_, *value);
    } else {
      qunsetenv(name_);
    }
  }
  const char* name_;
  std::optional<QByteArray> old_;
};

TEST(ArchiveSystem, DataFolderFollowsXdgConfigHome) {
  ScopedEnv home("HOME", QByteArray("/home/ada"));
  {
    ScopedEnv xdg("XDG_CONFIG_HOME", QByteArray("/srv/conf"));
    EXPECT_EQ(linuxDataFolder().value(), QStringLiteral("/srv/conf/com.kendrow.screenmonitor"));
  }
  // Unset, relative and empty values are all passed over in favour of .config under HOME.
  for (const auto& ignored : {std::optional<QByteArray>(), std::optional(QByteArray("relative/conf")),
                              std::optional(QByteArray())}) {
    ScopedEnv xdg("XDG_CONFIG_HOME", ignored);
    EXPECT_EQ(linuxDataFolder().value(), QStringLiteral("/home/ada/.config/com.kendrow.screenmonitor"));
  }
}

TEST(ArchiveSystem, DeviceName) {
  {
    ScopedEnv name("COMPUTERNAME", QByteArray("FRONT-DESK \xC3\xA9"));
    EXPECT_EQ(linuxDeviceName(), QString::fromUtf8("FRONT-DESK \xC3\xA9"));
  }
  const QString host = QSysInfo::machineHostName();
  // An empty host name would make the fallback checks below meaningless.
  ASSERT_FALSE(host.isEmpty());
  {
    // The byte FF never occurs in UTF-8, so this value cannot be decoded and the host name takes
    // its place.
    ScopedEnv name("COMPUTERNAME", QByteArray("bad\xFFname"));
    EXPECT_EQ(linuxDeviceName(), host);
  }
  {
    ScopedEnv name("COMPUTERNAME", std::nullopt);
    EXPECT_EQ(linuxDeviceName(), host);
  }
}

TEST(ArchiveSystem, FreeSpaceOfTheFolderVolume) {
  QTemporaryDir dir;
  const auto free = volumeFreeBytes(dir.path());
  ASSERT_TRUE(free.ok()) << free.error().toStdString();
  const qint64 expected = QStorageInfo(dir.path()).bytesAvailable();
  // Other writers on the machine move it a little between the two reads.
  EXPECT_NEAR(double(free.value()), double(expected), 64.0 * 1048576);
  EXPECT_EQ(volumeFreeBytes(dir.path() + QStringLiteral("/missing")).error(),
            QStringLiteral("No such file or directory"));
}

// The picker must not block: chooseFolder returns at once, the answer comes
// from the dialog's own signals while the event loop runs.
class FolderPicker : public ::testing::Test {
 protected:
  // The outer optional tells whether the callback has run, the inner one holds the folder or
  // nullopt for a cancel. Assigning an empty f still fills the outer one. The callback keeps a
  // reference to answer, which must live until the dialog is answered.
  QFileDialog* openDialog(std::optional<std::optional<QString>>& answer) {
    platform->chooseFolder(QStringLiteral("Pick one"), [&answer](std::optional<QString> f) { answer = f; });
    QApplication::processEvents();
    for (QWidget* w : QApplication::topLevelWidgets()) {
      // Hidden dialogs are skipped, so one left over from an earlier call is not taken for the new
      // one.
      if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible()) return d;
    }
    return nullptr;
  }
  std::unique_ptr<ArchivePlatform> platform = createArchivePlatform();
};

TEST_F(FolderPicker, CancelAnswersNothingAndPickAnswersTheFolder) {
  std::optional<std::optional<QString>> answer;
  QFileDialog* dialog = openDialog(answer);
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(answer.has_value());
  EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Pick one"));
  EXPECT_EQ(dialog->fileMode(), QFileDialog::Directory);
  dialog->reject();
  // The answer must be there as soon as reject() returns, without another round of event
  // processing.
  ASSERT_TRUE(answer.has_value());
  EXPECT_FALSE(answer->has_value());

  QTemporaryDir dir;
  // Clears the cancel's answer, which would otherwise pass for an answer from the second dialog.
  answer.reset();
  dialog = openDialog(answer);
  ASSERT_NE(dialog, nullptr);
  dialog->setDirectory(dir.path());         // nothing typed: the shown folder is the pick
  static_cast<QDialog*>(dialog)->accept();  // QFileDialog hides accept()
  ASSERT_TRUE(answer.has_value());
  ASSERT_TRUE(answer->has_value());
  EXPECT_EQ(answer->value().toStdString(), dir.path().toStdString());
}

}  // namespace
}  // namespace orvalis
