// archive_write_file with an expected digest: wrong bytes are never written,
// a different file is never replaced; and a full disk leaves no partial file.

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>

#include "archive_test_platform.h"
#include "core/archive/archive_commands.h"
#include "core/archive/archive_files.h"

namespace orvalis {
namespace {

using testing::ScriptedArchivePlatform;

// toHex gives lower-case digits. Results are compared with this text exactly, so the command has
// to answer in lower case too, whatever case the header used.
QString sha(const QByteArray& bytes) {
  return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// Each test gets a fresh fixture, so it starts with its own temporary folder and an archive folder
// already set through the same registry that the writes use. No test sees files left by another.
class DigestWrites : public ::testing::Test {
 protected:
  DigestWrites() : platform(temp.filePath(QStringLiteral("config"))) {
    registerArchiveCommands(registry, state, platform);
    CommandRequest set{QStringLiteral("archive_set_folder"),
                       QJsonObject{{QStringLiteral("folder"), archive()}},
                       {},
                       false,
                       {}};
    // The ASSERT macros return from the function and cannot be used in a constructor. A failure
    // here is therefore only recorded, and the test body still runs.
    EXPECT_TRUE(dispatch(set).ok());
  }

  // The callback fills a local variable, so the command has to answer before registry.dispatch
  // returns. If it does not, the empty optional becomes a "no answer" error, and the test fails
  // with that text instead of reading an empty value.
  CommandResult dispatch(const CommandRequest& request) {
    std::optional<CommandResult> answer;
    registry.dispatch(request, [&](CommandResult r) { answer.emplace(std::move(r)); });
    return answer ? *answer : CommandResult(fail(QStringLiteral("no answer")));
  }
  CommandResult write(const QString& path, const QByteArray& body, const QString& digest) {
    CommandRequest request{QStringLiteral("archive_write_file"), {}, body, true, {}};
    request.headers.insert(QStringLiteral("x-archive-path"), path);
    request.headers.insert(QStringLiteral("x-archive-sha256"), digest);
    return dispatch(request);
  }
  QString archive() const { return temp.filePath(QStringLiteral("archive")); }
  // A file that cannot be opened reads as "<missing>", so an absent file is not mistaken for an
  // empty one.
  QByteArray read(const QString& relative) const {
    QFile f(archive() + u'/' + relative);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
  }
  // Hidden files are listed too, so a leftover under a dot name would show. Sorting by name lets
  // the result be compared with a fixed list.
  QStringList namesIn(const QString& relative) const {
    return QDir(archive() + u'/' + relative).entryList(QDir::Files | QDir::Hidden, QDir::Name);
  }

  // The order of these members matters. The platform's constructor argument comes from temp, so
  // temp has to be built first. Destruction runs the other way: the registry goes before the state
  // and platform it was given, and the folder is removed last.
  QTemporaryDir temp;
  ScriptedArchivePlatform platform;
  ArchiveState state;
  CommandRegistry registry;
};

TEST_F(DigestWrites, BytesThatDoNotMatchTheDigestAreNeverWritten) {
  const auto refused = write(QStringLiteral("A/R/09-30-05_a1b2c3d4.mp4"), "other bytes", sha("listed bytes"));
  EXPECT_EQ(refused.error(), QStringLiteral("the file's content does not match its digest"));
  // Even the top folder of the path must be absent, so the refusal has to come before parent
  // folders are created, not just before the file is.
  EXPECT_FALSE(QDir(archive() + QStringLiteral("/A")).exists());
  // Three characters cannot be a SHA-256 in hex, which takes 64. The header itself is refused
  // here, with a different text from that of a well-formed digest that does not match.
  EXPECT_EQ(write(QStringLiteral("A/x.mp4"), "x", QStringLiteral("abc")).error(),
            QStringLiteral("invalid x-archive-sha256 header"));
  // Upper-case digits are the same digest.
  const auto written = write(QStringLiteral("A/x.mp4"), "x", sha("x").toUpper());
  ASSERT_TRUE(written.ok()) << written.error().toStdString();
  EXPECT_EQ(written.value()[QStringLiteral("sha256")].toString(), sha("x"));
}

TEST_F(DigestWrites, ADifferentFileIsNeverReplaced) {
  // path is the name asked for, and savedAs is the name the file must end up under. They differ
  // when an earlier row has left other content at path.
  struct Case {
    const char* path;
    QByteArray body;
    const char* savedAs;
  };
  // In order: each write sees what the ones before it left.
  const Case cases[] = {
      {"E/R/09-30-05_a1b2c3d4.mp4", "first capture", "E/R/09-30-05_a1b2c3d4.mp4"},
      {"E/R/09-30-05_a1b2c3d4.mp4", "second capture", "E/R/09-30-05_a1b2c3d4_2.mp4"},
      {"E/R/09-30-05_a1b2c3d4.mp4", "third capture", "E/R/09-30-05_a1b2c3d4_3.mp4"},
      // Saving again (a re-run after a crash) finds each file where it was.
      {"E/R/09-30-05_a1b2c3d4.mp4", "second capture", "E/R/09-30-05_a1b2c3d4_2.mp4"},
      {"E/R/09-30-05_a1b2c3d4.mp4", "first capture", "E/R/09-30-05_a1b2c3d4.mp4"},
      {"E/R/noextension", "one", "E/R/noextension"},
      {"E/R/noextension", "two", "E/R/noextension_2"},
  };
  // The third capture finds the plain name and _2 taken by other bytes, so it gets _3. Saving the
  // second capture again passes over the plain name and stops at _2, which already holds the same
  // bytes. ASSERT ends the test at the first failed write, because later rows depend on it.
  for (const Case& c : cases) {
    const auto result = write(QString::fromLatin1(c.path), c.body, sha(c.body));
    ASSERT_TRUE(result.ok()) << c.path << ": " << result.error().toStdString();
    const QString expected = archive() + u'/' + QString::fromLatin1(c.savedAs);
    EXPECT_EQ(result.value()[QStringLiteral("path")].toString(), expected) << c.body.toStdString();
    EXPECT_EQ(result.value()[QStringLiteral("sha256")].toString(), sha(c.body));
    EXPECT_EQ(read(QString::fromLatin1(c.savedAs)), c.body);
  }
  // Seven writes leave five files: the two repeated saves added no copy, and no ".part" file
  // remains.
  EXPECT_EQ(namesIn(QStringLiteral("E/R")),
            (QStringList{QStringLiteral("09-30-05_a1b2c3d4.mp4"), QStringLiteral("09-30-05_a1b2c3d4_2.mp4"),
                         QStringLiteral("09-30-05_a1b2c3d4_3.mp4"), QStringLiteral("noextension"),
                         QStringLiteral("noextension_2")}));
}

TEST_F(DigestWrites, AFolderInTheWayIsSkippedLikeAFile) {
  // The inner folder makes shot.png itself a folder that is not empty. The name counts as taken,
  // and the number goes before the extension, giving shot_2.png.
  QDir().mkpath(archive() + QStringLiteral("/F/shot.png/inner"));
  const auto result = write(QStringLiteral("F/shot.png"), "png", sha("png"));
  ASSERT_TRUE(result.ok()) << result.error().toStdString();
  EXPECT_EQ(result.value()[QStringLiteral("path")].toString(), archive() + QStringLiteral("/F/shot_2.png"));
}

// A real full disk: a tiny memory file system mounted for the test (the scripted free space says there
// is room, as a volume filling up meanwhile would).
TEST_F(DigestWrites, AFullDiskRefusesWithTheSystemTextAndLeavesNoPartialFile) {
  const QString small = temp.filePath(QStringLiteral("small"));
  QDir().mkpath(small);
  const QByteArray mountPoint = small.toLocal8Bit();
  // Mounting needs privileges that a normal test run may lack, so the test is skipped rather than
  // failed.
  if (::mount("tmpfs", mountPoint.constData(), "tmpfs", 0, "size=64k") != 0) {
    GTEST_SKIP() << "cannot mount a small file system here: " << std::strerror(errno);
  }
  // The destructor unmounts on every way out of the test, including a failed ASSERT, and before
  // the fixture removes the temporary folder around the mount point. MNT_DETACH lets this work
  // even while something still has a file open there.
  struct Unmount {
    QByteArray at;
    ~Unmount() { ::umount2(at.constData(), MNT_DETACH); }
  } unmount{mountPoint};
  CommandRequest set{
      QStringLiteral("archive_set_folder"), QJsonObject{{QStringLiteral("folder"), small}}, {}, false, {}};
  ASSERT_TRUE(dispatch(set).ok());
  // 256 KiB is four times the size of the mounted file system, so the write cannot fit, whatever
  // else is stored there.
  const QByteArray body(256 * 1024, 'v');
  // Both forms of the command are tried, with and without a digest, and they must fail in the same
  // way.
  for (const bool withDigest : {true, false}) {
    CommandRequest request{QStringLiteral("archive_write_file"), {}, body, true, {}};
    request.headers.insert(QStringLiteral("x-archive-path"), QStringLiteral("R/big.mp4"));
    if (withDigest) request.headers.insert(QStringLiteral("x-archive-sha256"), sha(body));
    EXPECT_EQ(dispatch(request).error(), systemErrorText(ENOSPC));
    // The list covers hidden files and would show a ".part" file as well. It is also empty when R
    // does not exist, so this does not check whether the folder was made.
    EXPECT_EQ(QDir(small + QStringLiteral("/R")).entryList(QDir::Files | QDir::Hidden), QStringList());
  }
  // The space is free again: the next write goes through.
  ASSERT_TRUE(
      dispatch([&] {
        CommandRequest request{QStringLiteral("archive_write_file"), {}, QByteArray(1000, 'w'), true, {}};
        request.headers.insert(QStringLiteral("x-archive-path"), QStringLiteral("R/small.mp4"));
        return request;
      }())
          .ok());
}

}  // namespace
}  // namespace orvalis
