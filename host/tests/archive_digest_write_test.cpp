// archive_write_file with an expected digest: wrong bytes are never written,
// a different file is never replaced, and a full disk leaves no partial file.

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>
#include <cerrno>

#include "archive_test_platform.h"
#include "core/archive/archive_commands.h"
#include "core/archive/archive_files.h"

namespace orvalis {
namespace {

using testing::ScriptedArchivePlatform;

QString sha(const QByteArray& bytes) {
  return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// The real files, except that writing a file stores part of it and then fails as a full disk does.
class FullDiskFolder : public ArchiveFolderHandle {
 public:
  explicit FullDiskFolder(std::unique_ptr<ArchiveFolderHandle> real) : real_(std::move(real)) {}
  Status writeFreshFile(const QString& name, QByteArrayView data, bool flush) override {
    (void)real_->writeFreshFile(name, data.first(data.size() / 2), flush);
    return fail(systemErrorText(ENOSPC));
  }
  Status rename(const QString& from, const QString& to) override { return real_->rename(from, to); }
  Status remove(const QString& name) override { return real_->remove(name); }
  Status flush() override { return real_->flush(); }
  Result<FileDigest> digest(const QString& name) override { return real_->digest(name); }

 private:
  std::unique_ptr<ArchiveFolderHandle> real_;
};

class FullDiskFiles : public ArchiveFiles {
 public:
  explicit FullDiskFiles(ArchiveFiles& real) : real_(real) {}
  Result<std::unique_ptr<ArchiveFolderHandle>> openBelow(const QString& root,
                                                         const QStringList& segments) override {
    auto opened = real_.openBelow(root, segments);
    if (!opened) return fail(opened.error());
    return std::unique_ptr<ArchiveFolderHandle>(std::make_unique<FullDiskFolder>(std::move(opened).value()));
  }
  bool isDirectory(const QString& path) override { return real_.isDirectory(path); }
  Status makeFolders(const QString& path) override { return real_.makeFolders(path); }
  Status writeWholeFile(const QString& path, QByteArrayView data, bool flush) override {
    return real_.writeWholeFile(path, data, flush);
  }
  Status renameFile(const QString& from, const QString& to) override { return real_.renameFile(from, to); }
  Status flushFolder(const QString& path) override { return real_.flushFolder(path); }
  Status removeFile(const QString& path) override { return real_.removeFile(path); }
  Result<QByteArray> readWholeFile(const QString& path) override { return real_.readWholeFile(path); }

 private:
  ArchiveFiles& real_;
};

class DigestWrites : public ::testing::Test {
 protected:
  DigestWrites() : platform(temp.filePath(QStringLiteral("config"))) {
    registerArchiveCommands(registry, state, platform);
    CommandRequest set{QStringLiteral("archive_set_folder"),
                       QJsonObject{{QStringLiteral("folder"), archive()}},
                       {},
                       false,
                       {}};
    EXPECT_TRUE(dispatch(set).ok());
  }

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
  QByteArray read(const QString& relative) const {
    QFile f(archive() + u'/' + relative);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
  }
  QStringList namesIn(const QString& relative) const {
    return QDir(archive() + u'/' + relative).entryList(QDir::Files | QDir::Hidden, QDir::Name);
  }

  QTemporaryDir temp;
  ScriptedArchivePlatform platform;
  ArchiveState state;
  CommandRegistry registry;
  std::unique_ptr<ArchiveFiles> faultyFiles;
};

TEST_F(DigestWrites, BytesThatDoNotMatchTheDigestAreNeverWritten) {
  const auto refused = write(QStringLiteral("A/R/09-30-05_a1b2c3d4.mp4"), "other bytes", sha("listed bytes"));
  EXPECT_EQ(refused.error(), QStringLiteral("the file's content does not match its digest"));
  EXPECT_FALSE(QDir(archive() + QStringLiteral("/A")).exists());
  EXPECT_EQ(write(QStringLiteral("A/x.mp4"), "x", QStringLiteral("abc")).error(),
            QStringLiteral("invalid x-archive-sha256 header"));
  // Upper-case digits are the same digest.
  const auto written = write(QStringLiteral("A/x.mp4"), "x", sha("x").toUpper());
  ASSERT_TRUE(written.ok()) << written.error().toStdString();
  EXPECT_EQ(written.value()[QStringLiteral("sha256")].toString(), sha("x"));
}

TEST_F(DigestWrites, ADifferentFileIsNeverReplaced) {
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
  for (const Case& c : cases) {
    const auto result = write(QString::fromLatin1(c.path), c.body, sha(c.body));
    ASSERT_TRUE(result.ok()) << c.path << ": " << result.error().toStdString();
    const QString expected = archive() + u'/' + QString::fromLatin1(c.savedAs);
    EXPECT_EQ(result.value()[QStringLiteral("path")].toString(), expected) << c.body.toStdString();
    EXPECT_EQ(result.value()[QStringLiteral("sha256")].toString(), sha(c.body));
    EXPECT_EQ(read(QString::fromLatin1(c.savedAs)), c.body);
  }
  EXPECT_EQ(namesIn(QStringLiteral("E/R")),
            (QStringList{QStringLiteral("09-30-05_a1b2c3d4.mp4"), QStringLiteral("09-30-05_a1b2c3d4_2.mp4"),
                         QStringLiteral("09-30-05_a1b2c3d4_3.mp4"), QStringLiteral("noextension"),
                         QStringLiteral("noextension_2")}));
}

TEST_F(DigestWrites, AFolderInTheWayIsSkippedLikeAFile) {
  QDir().mkpath(archive() + QStringLiteral("/F/shot.png/inner"));
  const auto result = write(QStringLiteral("F/shot.png"), "png", sha("png"));
  ASSERT_TRUE(result.ok()) << result.error().toStdString();
  EXPECT_EQ(result.value()[QStringLiteral("path")].toString(), archive() + QStringLiteral("/F/shot_2.png"));
}

TEST_F(DigestWrites, AFullDiskRefusesWithTheSystemTextAndLeavesNoPartialFile) {
  faultyFiles = std::make_unique<FullDiskFiles>(*platform.files_);
  platform.files_ = faultyFiles.get();
  for (const bool withDigest : {true, false}) {
    CommandRequest request{QStringLiteral("archive_write_file"), {}, QByteArray(4096, 'v'), true, {}};
    request.headers.insert(QStringLiteral("x-archive-path"), QStringLiteral("G/R/big.mp4"));
    if (withDigest) request.headers.insert(QStringLiteral("x-archive-sha256"), sha(QByteArray(4096, 'v')));
    EXPECT_EQ(dispatch(request).error(), systemErrorText(ENOSPC));
    EXPECT_EQ(namesIn(QStringLiteral("G/R")), QStringList());
  }
}

}  // namespace
}  // namespace orvalis
