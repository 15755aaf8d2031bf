/*
 * Runs the archive commands through a real registry against real files in a temporary folder,
 * while a scripted platform supplies free space, the folder dialog and the data folder. Most tests
 * choose a folder first, then check both the command's answer and what is left on disk. Error
 * texts are compared word for word, so changing a message means changing it here. The last test
 * swaps the file layer to show which name rules belong to the system.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>

#include "archive_test_platform.h"
#include "core/archive/archive_commands.h"
#include "core/archive/archive_settings.h"

namespace orvalis {
namespace {

using testing::ScriptedArchivePlatform;

// Widened before the shift, so sums such as `kGiB * 2 + 999` are done in 64 bits.
constexpr quint64 kGiB = quint64(1) << 30;

class ArchiveCommands : public ::testing::Test {
 protected:
  // `temp` supplies the platform's path here, so it must stay declared before `platform`. The
  // platform and state are also declared before the registry whose commands use them, and so
  // outlive it.
  ArchiveCommands() : platform(temp.filePath(QStringLiteral("config/com.kendrow.screenmonitor"))) {
    registerArchiveCommands(registry, state, platform);
  }

  CommandResult call(const QString& name, QJsonValue args = QJsonValue::Null) {
    CommandRequest request{name, args, {}, false, {}};
    return dispatch(request);
  }
  // Suits commands that answer before `registry.dispatch` returns. The folder dialog answers
  // later, so its tests call the registry directly.
  CommandResult dispatch(const CommandRequest& request) {
    std::optional<CommandResult> answer;
    registry.dispatch(request, [&](CommandResult r) { answer.emplace(std::move(r)); });
    EXPECT_TRUE(answer.has_value()) << "no answer for " << request.name.toStdString();
    return answer ? *answer : CommandResult(fail(QStringLiteral("no answer")));
  }
  CommandResult write(const QString& header, const QByteArray& body) {
    // The fourth field marks the body as raw bytes; the path travels in a header, not in the
    // arguments.
    CommandRequest request{QStringLiteral("archive_write_file"), {}, body, true, {}};
    request.headers.insert(QStringLiteral("x-archive-path"), header);
    return dispatch(request);
  }
  CommandResult setFolder(const QString& folder) {
    return call(QStringLiteral("archive_set_folder"), QJsonObject{{QStringLiteral("folder"), folder}});
  }
  QString archive() const { return temp.filePath(QStringLiteral("archive")); }
  QByteArray settingsFile() const {
    QFile f(QDir(platform.dataFolder_).filePath(QStringLiteral("archive.json")));
    // The marker keeps a file that cannot be opened apart from one that is empty.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
  }
  QStringList filesUnder(const QString& folder) const {
    QStringList out;
    QDir dir(folder);
    // Hidden entries are included, so a forgotten temporary file would show up in the comparisons.
    for (const QString& name : dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
      const QString path = dir.filePath(name);
      // Names are relative to the archive at every depth, not to the folder being listed, which
      // gives "a" and then "a/b.png".
      out << QDir(archive()).relativeFilePath(path);
      if (QFileInfo(path).isDir()) out << filesUnder(path);
    }
    return out;
  }

  QTemporaryDir temp;
  ScriptedArchivePlatform platform;
  ArchiveState state;
  CommandRegistry registry;
};

TEST_F(ArchiveCommands, SetFolderCreatesItRemembersItAndLeavesNoTestFile) {
  const QString folder = archive() + QStringLiteral("/nested/deeper");
  const auto set = setFolder(folder);
  ASSERT_TRUE(set.ok()) << set.error().toStdString();
  EXPECT_EQ(set.value().toString(), folder);
  EXPECT_TRUE(QFileInfo(folder).isDir());
  // Choosing a folder tries a write in it; the trial file must not stay behind.
  EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/.orvalis-write-test")));
  EXPECT_EQ(call(QStringLiteral("archive_get_folder")).value().toString(), folder);
  // Compares exact bytes: two-space indent and no newline at the end.
  EXPECT_EQ(settingsFile(), QByteArray("{\n  \"folder\": \"") + folder.toUtf8() + "\"\n}");
  EXPECT_TRUE(state.hasFolder());
}

TEST_F(ArchiveCommands, FolderIsKeptExactlyAsGiven) {
  const QString folder = archive() + QStringLiteral("/./x/");
  EXPECT_EQ(setFolder(folder).value().toString(), folder);
  EXPECT_EQ(call(QStringLiteral("archive_get_folder")).value().toString(), folder);
  const auto written = write(QStringLiteral("a.bin"), "1");
  ASSERT_TRUE(written.ok()) << written.error().toStdString();
  // The folder already ends in "/", so the answer is ".../archive/./x/a.bin": no second slash is
  // added and "/./" is not tidied away.
  EXPECT_EQ(written.value()[QStringLiteral("path")].toString(), folder + QStringLiteral("a.bin"));
}

TEST_F(ArchiveCommands, RefusedFoldersChangeNothing) {
  ASSERT_TRUE(setFolder(archive()).ok());
  // Taken after one good choice, so the comparison at the end also catches a refused folder that
  // was saved before it was refused.
  const QByteArray before = settingsFile();

  EXPECT_EQ(setFolder(QStringLiteral("relative/folder")).error(),
            QStringLiteral("choose a full folder path"));
  EXPECT_EQ(setFolder(QString()).error(), QStringLiteral("choose a full folder path"));

  const QString file = temp.filePath(QStringLiteral("plain-file"));
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  // A plain file as a parent and a plain file as the folder itself fail differently, and the
  // system's own text is passed on for each.
  EXPECT_EQ(setFolder(file + QStringLiteral("/sub")).error(),
            QStringLiteral("cannot use that folder: Not a directory"));
  EXPECT_EQ(setFolder(file).error(), QStringLiteral("cannot use that folder: File exists"));

  if (::geteuid() != 0) {  // root writes through permissions
    const QString locked = temp.filePath(QStringLiteral("locked"));
    // Mode 0555 allows listing and entering but not creating: the folder itself fails at the trial
    // write, while a new folder inside it fails earlier, when it is made.
    ASSERT_TRUE(QDir().mkdir(locked));
    ::chmod(QFile::encodeName(locked).constData(), 0555);
    EXPECT_EQ(setFolder(locked).error(), QStringLiteral("cannot write to that folder: Permission denied"));
    EXPECT_EQ(setFolder(locked + QStringLiteral("/inner")).error(),
              QStringLiteral("cannot use that folder: Permission denied"));
  }
  // A read-only file system refuses even root.
  if (QFileInfo(QStringLiteral("/proc/self")).isDir()) {
    // Only the start is compared, because the reason after it is the system's.
    EXPECT_TRUE(setFolder(QStringLiteral("/proc/self"))
                    .error()
                    .startsWith(QStringLiteral("cannot write to that folder: ")));
  }
  EXPECT_EQ(settingsFile(), before);
  EXPECT_EQ(call(QStringLiteral("archive_get_folder")).value().toString(), archive());
}

TEST_F(ArchiveCommands, SettingsWriteFailureKeepsTheCurrentFolder) {
  ASSERT_TRUE(setFolder(archive()).ok());
  QFile blocker(temp.filePath(QStringLiteral("blocker")));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  // The data folder now lies below a plain file, so it cannot be created, even by root.
  platform.dataFolder_ = blocker.fileName() + QStringLiteral("/app");
  EXPECT_EQ(setFolder(archive() + QStringLiteral("2")).error(), QStringLiteral("Not a directory"));
  // Clearing has to be saved as well, so it fails like setting, and the folder in use stays as it
  // was.
  EXPECT_EQ(call(QStringLiteral("archive_clear_folder")).error(), QStringLiteral("Not a directory"));
  EXPECT_EQ(call(QStringLiteral("archive_get_folder")).value().toString(), archive());
}

TEST_F(ArchiveCommands, WritesUnderDecodedNamesCreatingFolders) {
  ASSERT_TRUE(setFolder(archive()).ok());
  const QByteArray body = "recording bytes";
  // "%20" in the header becomes a space on disk, and the three missing folders are made on the
  // way.
  const auto result = write(QStringLiteral("Ada%20Lovelace/2024-05-01/Recordings/09-30-00_42.mp4"), body);
  ASSERT_TRUE(result.ok()) << result.error().toStdString();
  const QString target = archive() + QStringLiteral("/Ada Lovelace/2024-05-01/Recordings/09-30-00_42.mp4");
  const QJsonObject o = result.value().toObject();
  EXPECT_EQ(o.value(QStringLiteral("size")).toInteger(), body.size());
  EXPECT_EQ(o.value(QStringLiteral("sha256")).toString(),
            QString::fromLatin1(QCryptographicHash::hash(body, QCryptographicHash::Sha256).toHex()));
  EXPECT_EQ(o.value(QStringLiteral("path")).toString(), target);
  // The answer holds exactly size, sha256 and path; an added field fails here.
  EXPECT_EQ(o.keys().size(), 3);
  QFile f(target);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), body);
  EXPECT_FALSE(QFile::exists(target + QStringLiteral(".part")));
  // Free space is asked of the archive folder, not of the target's own folder, which need not
  // exist yet.
  EXPECT_EQ(platform.lastFreeSpaceFolder, archive());
}

TEST_F(ArchiveCommands, WritingTwiceReplacesAndDescribesTheSecond) {
  ASSERT_TRUE(setFolder(archive()).ok());
  // The first body is far longer than the second, so a size or digest left from the first would be
  // noticed: 5 is expected, not 5000.
  ASSERT_TRUE(write(QStringLiteral("a/b.png"), QByteArray(5000, 'x')).ok());
  const auto second = write(QStringLiteral("a/b.png"), "short");
  ASSERT_TRUE(second.ok());
  EXPECT_EQ(second.value()[QStringLiteral("size")].toInteger(), 5);
  EXPECT_EQ(second.value()[QStringLiteral("sha256")].toString(),
            QString::fromLatin1(QCryptographicHash::hash("short", QCryptographicHash::Sha256).toHex()));
  // The full listing also shows that neither write left a ".part" file.
  EXPECT_EQ(filesUnder(archive()), (QStringList{QStringLiteral("a"), QStringLiteral("a/b.png")}));
}

TEST_F(ArchiveCommands, EmptyBodyWritesAnEmptyFile) {
  ASSERT_TRUE(setFolder(archive()).ok());
  const auto result = write(QStringLiteral("empty"), QByteArray());
  ASSERT_TRUE(result.ok());
  // An empty body is valid input: it gives size 0 and the digest of zero bytes, not an error.
  EXPECT_EQ(result.value()[QStringLiteral("size")].toInteger(), 0);
  EXPECT_EQ(result.value()[QStringLiteral("sha256")].toString(),
            QStringLiteral("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"));
}

TEST_F(ArchiveCommands, RefusedWritesCreateNothing) {
  ASSERT_TRUE(setFolder(archive()).ok());
  struct Case {
    QString header;
    QString error;
  };
  // The path is decoded whole and then split: "a%2F..%2Fb" becomes "a/../b" and is refused for
  // "..", and in "a/%FF" the bad byte is reported at index 2 of the whole path. Seven segments are
  // one too many. A header with a non-ASCII or control character is treated as absent.
  const Case cases[] = {
      {QStringLiteral("1/2/3/4/5/6/7"), QStringLiteral("path must have 1 to 6 segments")},
      {QStringLiteral("a//b"), QStringLiteral("unsafe path segment: \"\"")},
      {QStringLiteral("a/../b"), QStringLiteral("unsafe path segment: \"..\"")},
      {QStringLiteral("a/%2E%2E/b"), QStringLiteral("unsafe path segment: \"..\"")},
      {QStringLiteral("a/b./c"), QStringLiteral("unsafe path segment: \"b.\"")},
      {QStringLiteral("a/b%20/c"), QStringLiteral("unsafe path segment: \"b \"")},
      {QStringLiteral("a/c:d"), QStringLiteral("unsafe path segment: \"c:d\"")},
      {QStringLiteral("a%2F..%2Fb"), QStringLiteral("unsafe path segment: \"..\"")},
      {QStringLiteral("a/%00b"), QStringLiteral("unsafe path segment: \"\\u{0}b\"")},
      {QStringLiteral("a%zz"), QStringLiteral("invalid digit found in string")},
      {QStringLiteral("a/%FF"), QStringLiteral("invalid utf-8 sequence of 1 bytes from index 2")},
      {QString::fromUtf8("caf\xC3\xA9"), QStringLiteral("missing x-archive-path header")},
      {QStringLiteral("a\nb"), QStringLiteral("missing x-archive-path header")},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(write(c.header, "data").error(), c.error) << c.header.toStdString();
  }
  CommandRequest noHeader{QStringLiteral("archive_write_file"), {}, "data", true, {}};
  EXPECT_EQ(dispatch(noHeader).error(), QStringLiteral("missing x-archive-path header"));
  CommandRequest json{QStringLiteral("archive_write_file"), QJsonObject{}, {}, false, {}};
  // The path header is valid here, so the refusal comes from the missing raw body alone.
  json.headers.insert(QStringLiteral("x-archive-path"), QStringLiteral("a"));
  EXPECT_EQ(dispatch(json).error(), QStringLiteral("expected raw bytes"));
  // Even "a", the harmless first segment of several cases, must not have been created: each path
  // is checked in full before any folder is made.
  EXPECT_EQ(filesUnder(archive()), QStringList());
}

TEST_F(ArchiveCommands, FreeSpaceReserveRefusesBeforeCreatingAnything) {
  ASSERT_TRUE(setFolder(archive()).ok());
  const QByteArray body(1000, 'z');
  // The write must leave 2 GiB free: 2 GiB + 999 bytes less a body of 1000 leaves one byte too
  // few. The message divides by 1048576 and rounds down, giving 2048 MB.
  platform.freeBytes = kGiB * 2 + 999;  // one byte short
  EXPECT_EQ(write(QStringLiteral("d/e.mp4"), body).error(),
            QStringLiteral("not enough free space in the archive folder (2048 MB left)"));
  platform.freeBytes = kGiB * 2 + 1000;  // exactly enough
  ASSERT_TRUE(write(QStringLiteral("d/e.mp4"), body).ok());
  // One byte short of 6 MB, so the message must say 5; rounding to the nearest would say 6.
  platform.freeBytes = 5 * 1048576 + 1048575;
  EXPECT_EQ(write(QStringLiteral("f/g.mp4"), body).error(),
            QStringLiteral("not enough free space in the archive folder (5 MB left)"));
  // When the free space cannot be read the write is refused with that error, not tried anyway.
  platform.freeSpaceError = QStringLiteral("Input/output error");
  EXPECT_EQ(write(QStringLiteral("f/g.mp4"), body).error(), QStringLiteral("Input/output error"));
  EXPECT_EQ(call(QStringLiteral("archive_free_space")).error(), QStringLiteral("Input/output error"));
  // Folder "f" is absent, so the space check comes before folders are made.
  EXPECT_EQ(filesUnder(archive()), (QStringList{QStringLiteral("d"), QStringLiteral("d/e.mp4")}));
}

TEST_F(ArchiveCommands, FreeSpaceReportsTheVolumeOfTheFolder) {
  EXPECT_EQ(call(QStringLiteral("archive_free_space")).error(), QStringLiteral("no archive folder chosen"));
  ASSERT_TRUE(setFolder(archive()).ok());
  // Larger than 32 bits can hold (4294967295), so a narrowed count would be caught.
  platform.freeBytes = 123456789012ULL;
  EXPECT_EQ(call(QStringLiteral("archive_free_space")).value().toInteger(), 123456789012LL);
  EXPECT_EQ(platform.lastFreeSpaceFolder, archive());
}

TEST_F(ArchiveCommands, TemporaryFileIsTruncatedAndRenameFailureCleansUp) {
  ASSERT_TRUE(setFolder(archive()).ok());
  QDir().mkpath(archive() + QStringLiteral("/x"));
  QFile stale(archive() + QStringLiteral("/x/y.bin.part"));
  ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
  // Stands for the remains of an interrupted write: a longer ".part" file under the name the next
  // write will use.
  stale.write(QByteArray(4096, 's'));
  stale.close();
  ASSERT_TRUE(write(QStringLiteral("x/y.bin"), "new").ok());
  EXPECT_FALSE(stale.exists());
  // A folder in the target's place makes the rename fail; the temporary file goes.
  QDir().mkpath(archive() + QStringLiteral("/x/z.bin/inner"));
  // The body is written first and the rename onto the folder fails after it, so this reaches the
  // clean-up step that the early refusals never get to.
  EXPECT_EQ(write(QStringLiteral("x/z.bin"), "new").error(), QStringLiteral("Is a directory"));
  EXPECT_FALSE(QFile::exists(archive() + QStringLiteral("/x/z.bin.part")));
}

TEST_F(ArchiveCommands, ClearFolderWritesNullAndStopsWrites) {
  ASSERT_TRUE(setFolder(archive()).ok());
  ASSERT_TRUE(write(QStringLiteral("kept.txt"), "x").ok());
  const auto cleared = call(QStringLiteral("archive_clear_folder"));
  ASSERT_TRUE(cleared.ok());
  EXPECT_TRUE(cleared.value().isNull());
  // The key stays with a null value; the file is neither removed nor emptied.
  EXPECT_EQ(settingsFile(), QByteArray("{\n  \"folder\": null\n}"));
  EXPECT_TRUE(call(QStringLiteral("archive_get_folder")).value().isNull());
  EXPECT_FALSE(state.hasFolder());
  EXPECT_EQ(write(QStringLiteral("b"), "x").error(), QStringLiteral("no archive folder chosen"));
  // Clearing forgets the folder but leaves the recordings in it alone.
  EXPECT_TRUE(QFile::exists(archive() + QStringLiteral("/kept.txt")));
}

TEST_F(ArchiveCommands, PoisonedStateRefusesEveryChange) {
  ASSERT_TRUE(setFolder(archive()).ok());
  // An exception thrown inside an update marks the state as poisoned for good; the update reports
  // this as an error and does not let the exception through.
  const auto broke = state.update([](std::optional<QString>&) { throw std::bad_alloc(); });
  EXPECT_EQ(broke.error(), QStringLiteral("archive state poisoned"));
  const QString poisoned = QStringLiteral("archive state poisoned");
  // Reading the folder is the exception: it answers null, while the commands below report the
  // poisoned state.
  EXPECT_TRUE(call(QStringLiteral("archive_get_folder")).value().isNull());
  EXPECT_EQ(setFolder(archive() + QStringLiteral("2")).error(), poisoned);
  // The settings file already names the new folder: it becomes current at the next start.
  EXPECT_TRUE(settingsFile().contains("archive2"));
  EXPECT_EQ(call(QStringLiteral("archive_clear_folder")).error(), poisoned);
  EXPECT_EQ(call(QStringLiteral("archive_free_space")).error(), poisoned);
  EXPECT_EQ(write(QStringLiteral("a"), "x").error(), poisoned);
  EXPECT_FALSE(state.hasFolder());

  std::optional<CommandResult> chosen;
  registry.dispatch({QStringLiteral("archive_choose_folder"), {}, {}, false, {}},
                    [&](CommandResult r) { chosen.emplace(std::move(r)); });
  // The dialog still opens on a poisoned state; the error comes after the pick, when the folder is
  // to be stored.
  ASSERT_TRUE(platform.pendingChoice);
  platform.pick(archive());
  ASSERT_TRUE(chosen);
  EXPECT_EQ(chosen->error(), poisoned);
}

TEST_F(ArchiveCommands, ChooseFolderStaysPendingWhileOtherCommandsRun) {
  ASSERT_TRUE(setFolder(archive()).ok());
  std::optional<CommandResult> chosen;
  registry.dispatch({QStringLiteral("archive_choose_folder"), {}, {}, false, {}},
                    [&](CommandResult r) { chosen.emplace(std::move(r)); });
  // No answer may come before the pick. The caller waits on its callback, and the registry stays
  // free for the write below.
  EXPECT_FALSE(chosen.has_value());
  EXPECT_EQ(platform.dialogTitle, QStringLiteral("Where should Orvalis save recordings and screenshots?"));
  EXPECT_TRUE(write(QStringLiteral("during.bin"), "x").ok());

  platform.pick(std::nullopt);  // cancelled
  ASSERT_TRUE(chosen.has_value());
  // Cancelling is a success with a null value, not an error, and the folder in use is kept.
  EXPECT_TRUE(chosen->value().isNull());
  EXPECT_EQ(call(QStringLiteral("archive_get_folder")).value().toString(), archive());

  // Emptied before each new request, so an earlier answer cannot pass for the new one.
  chosen.reset();
  registry.dispatch({QStringLiteral("archive_choose_folder"), {}, {}, false, {}},
                    [&](CommandResult r) { chosen.emplace(std::move(r)); });
  const QString picked = temp.filePath(QStringLiteral("picked"));
  // The picked folder does not exist yet; choosing it goes on to make it current, as setting it by
  // command would.
  platform.pick(picked);
  ASSERT_TRUE(chosen.has_value());
  EXPECT_EQ(chosen->value().toString(), picked);
  EXPECT_EQ(call(QStringLiteral("archive_get_folder")).value().toString(), picked);

  chosen.reset();
  registry.dispatch({QStringLiteral("archive_choose_folder"), {}, {}, false, {}},
                    [&](CommandResult r) { chosen.emplace(std::move(r)); });
  // A path from the dialog passes the same full-path check as one given by command.
  platform.pick(QStringLiteral("relative"));
  EXPECT_EQ(chosen->error(), QStringLiteral("choose a full folder path"));
}

TEST_F(ArchiveCommands, DeviceNameAndArgumentErrors) {
  EXPECT_EQ(call(QStringLiteral("device_name")).value().toString(), QStringLiteral("desk-7"));
  const QString needsFolder = QStringLiteral("archive_set_folder needs a string `folder`");
  EXPECT_EQ(call(QStringLiteral("archive_set_folder"), QJsonObject{}).error(), needsFolder);
  // A number is not converted to text: 3 gets the same error as a missing argument.
  EXPECT_EQ(call(QStringLiteral("archive_set_folder"), QJsonObject{{QStringLiteral("folder"), 3}}).error(),
            needsFolder);
}

// The Linux file calls under another system's rules: the names it reserves and what it calls a
// full path (on Windows: device names, and a drive or share with a root).
class RuledFiles final : public ArchiveFiles {
 public:
  Result<std::unique_ptr<ArchiveFolderHandle>> openBelow(const QString& root,
                                                         const QStringList& segments) override {
    return inner.openBelow(root, segments);
  }
  // A plain prefix test stands in for the other system's idea of a full path, so a test can make a
  // valid Linux path count as not full.
  bool isFullFolderPath(const QString& folder) const override { return folder.startsWith(fullPrefix); }
  // The whole segment is compared, ignoring case: "con" is reserved and "CONSOLE" is not.
  bool reservesName(const QString& segment) const override { return segment.toUpper() == u"CON"; }
  bool isDirectory(const QString& path) override { return inner.isDirectory(path); }
  Status makeFolders(const QString& path) override { return inner.makeFolders(path); }
  Status writeWholeFile(const QString& path, QByteArrayView data, bool flush) override {
    return inner.writeWholeFile(path, data, flush);
  }
  Status renameFile(const QString& from, const QString& to) override { return inner.renameFile(from, to); }
  Status flushFolder(const QString& path) override { return inner.flushFolder(path); }
  Status removeFile(const QString& path) override { return inner.removeFile(path); }
  Result<QByteArray> readWholeFile(const QString& path) override { return inner.readWholeFile(path); }

  ArchiveFiles& inner = linuxArchiveFiles();
  // Must be set before use: every string starts with an empty prefix, so any folder would count as
  // full.
  QString fullPrefix;
};

TEST_F(ArchiveCommands, TheSystemsNameRulesComeFromItsFileLayer) {
  RuledFiles ruled;
  ruled.fullPrefix = archive();
  platform.files_ = &ruled;
  // This path is absolute on Linux, so the refusal can only come from the replaced rule.
  EXPECT_EQ(setFolder(temp.filePath(QStringLiteral("elsewhere"))).error(),
            QStringLiteral("choose a full folder path"));
  ASSERT_TRUE(setFolder(archive()).ok());

  // The reserved name is tried as a folder in the middle and then as the file itself, since each
  // segment has to be checked. The message keeps the spelling that was sent.
  EXPECT_EQ(write(QStringLiteral("Ann/con/clip.webm"), "data").error(),
            QStringLiteral("unsafe path segment: \"con\""));
  EXPECT_EQ(write(QStringLiteral("Ann/CON"), "data").error(), QStringLiteral("unsafe path segment: \"CON\""));
  // "Ann" is a valid name, yet it must not exist: the reserved segment after it stops the write
  // before folders are made.
  EXPECT_EQ(filesUnder(archive()), QStringList());
  EXPECT_TRUE(write(QStringLiteral("Ann/CONSOLE"), "data").ok());
}

}  // namespace
}  // namespace orvalis
