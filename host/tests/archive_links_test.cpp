// Links below the archive folder never carry a write outside it: not a link
// to a folder, not one planted as "<name>.part", not one that replaced a
// folder between two writes. Every case runs with openat2 and with the
// component walk that older kernels get.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QMap>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <functional>

#include "archive_test_platform.h"
#include "core/archive/archive_commands.h"
#include "platform/linux/archive_files_linux.h"

namespace orvalis {
namespace {

using testing::ScriptedArchivePlatform;

// Every entry below `root`, links as their targets, files with their content.
QMap<QString, QString> snapshot(const QString& root) {
  QMap<QString, QString> out;
  // Without QDir::System, Qt leaves out links whose target does not exist, and some cases plant
  // just those. The iterator is not told to follow links, so what lies behind a linked folder is
  // not listed as if it were inside root.
  QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    const QFileInfo info(path);
    QString what;
    // The link test has to come first: isDir looks through a link, so a link to a folder would
    // otherwise be recorded as a plain folder.
    if (info.isSymLink()) {
      what = QStringLiteral("link ") + info.symLinkTarget();
    } else if (info.isDir()) {
      what = QStringLiteral("folder");
    } else {
      QFile f(path);
      what = f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("<unreadable>");
    }
    // Keys are relative to root, so a snapshot can be compared with a map written out in a test as
    // well as with an earlier snapshot.
    out.insert(QDir(root).relativeFilePath(path), what);
  }
  return out;
}

// Each test runs once per BelowResolution value, with the file layer built for that value. The
// constructor does not set the archive folder, because one test has to plant a link before that
// happens.
class ArchiveLinks : public ::testing::TestWithParam<BelowResolution> {
 public:  // the table's planting steps reach in
  ArchiveLinks()
      : files(createLinuxArchiveFiles(GetParam())), platform(temp.filePath(QStringLiteral("config"))) {
    // The platform gets a raw pointer, while the fixture keeps ownership in files. It is set
    // before the commands are registered, so they work on the chosen resolution from the start.
    platform.files_ = files.get();
    registerArchiveCommands(registry, state, platform);
    QDir().mkpath(outside());
    QDir().mkpath(archive());
    put(outside() + QStringLiteral("/victim"), "precious");
  }

  // Both folders are worked out from base on each call, so a test that changes base moves the pair
  // together. They stay siblings, which the relative link "../elsewhere" relies on.
  QString archive() const { return base + QStringLiteral("/archive"); }
  QString outside() const { return base + QStringLiteral("/elsewhere"); }
  QString in(const QString& relative) const { return archive() + u'/' + relative; }

  // A failed ASSERT in put or link leaves only that helper. The failure is recorded, but the
  // calling test goes on.
  static void put(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
  }
  // The target is stored as given and need not exist, which allows dangling links. A relative
  // target is resolved from the folder that holds the link.
  static void link(const QString& target, const QString& at) {
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(at).constData()), 0)
        << std::strerror(errno);
  }

  CommandResult setFolder(const QString& folder) {
    CommandRequest request{
        QStringLiteral("archive_set_folder"), QJsonObject{{QStringLiteral("folder"), folder}}, {}, false, {}};
    return dispatch(request);
  }
  CommandResult write(const QString& header, const QByteArray& body) {
    CommandRequest request{QStringLiteral("archive_write_file"), {}, body, true, {}};
    request.headers.insert(QStringLiteral("x-archive-path"), header);
    return dispatch(request);
  }
  // The answer has to arrive during registry.dispatch, since the callback writes to a local
  // variable. No answer turns into an error that matches none of the expected texts.
  CommandResult dispatch(const CommandRequest& request) {
    std::optional<CommandResult> answer;
    registry.dispatch(request, [&](CommandResult r) { answer.emplace(std::move(r)); });
    return answer ? *answer : CommandResult(fail(QStringLiteral("no answer")));
  }

  // base reads temp, so it has to follow it. files comes before platform so that it is destroyed
  // later, and the platform's raw pointer stays valid for as long as the platform exists.
  QTemporaryDir temp;
  QString base = temp.path();
  std::unique_ptr<ArchiveFiles> files;
  ScriptedArchivePlatform platform;
  ArchiveState state;
  CommandRegistry registry;
};

// ELOOP is what Linux reports when a link turns up where none may be followed. Both resolutions
// have to give this same text.
const QString kLoop = QString::fromLocal8Bit(std::strerror(ELOOP));

// A write that wrongly succeeds shows up as "<done>" in the failed comparison, and error() is not
// called on a successful result.
QString errorOf(const CommandResult& result) {
  return result.ok() ? QStringLiteral("<done>") : result.error();
}

TEST_P(ArchiveLinks, RefusedWritesChangeNothingOutsideNorInside) {
  struct Case {
    const char* what;
    std::function<void(ArchiveLinks&)> plant;
    QString header;
  };
  // Each header leads through its planted link or, in the .part cases, to a target whose temporary
  // name is the link. "../elsewhere" is resolved from the archive folder, so it reaches the same
  // place as outside().
  const Case cases[] = {
      {"a link to a folder outside", [](ArchiveLinks& t) { link(t.outside(), t.in(QStringLiteral("out"))); },
       QStringLiteral("out/file.txt")},
      {"a link deeper down, with folders still to create below it",
       [](ArchiveLinks& t) {
         // The real folder has to exist before a link can be placed in it. If the link were
         // followed, "new" would be created outside even if the file write failed later.
         QDir().mkpath(t.in(QStringLiteral("a")));
         link(t.outside(), t.in(QStringLiteral("a/out")));
       },
       QStringLiteral("a/out/new/file.txt")},
      {"a relative link climbing out",
       [](ArchiveLinks& t) { link(QStringLiteral("../elsewhere"), t.in(QStringLiteral("up"))); },
       QStringLiteral("up/file.txt")},
      {"a dangling link where a folder would be created",
       [](ArchiveLinks& t) { link(t.outside() + QStringLiteral("/made"), t.in(QStringLiteral("made"))); },
       QStringLiteral("made/file.txt")},
      {"a planted .part link to a file outside",
       [](ArchiveLinks& t) {
         // The bytes for shot.png go to shot.png.part first, so following this link would
         // overwrite the victim's content.
         link(t.outside() + QStringLiteral("/victim"), t.in(QStringLiteral("shot.png.part")));
       },
       QStringLiteral("shot.png")},
      {"a dangling .part link",
       [](ArchiveLinks& t) {
         // Here following the link would not overwrite anything but create a new file outside,
         // which the snapshot would show as an extra entry.
         link(t.outside() + QStringLiteral("/nothing"), t.in(QStringLiteral("shot.png.part")));
       },
       QStringLiteral("shot.png")},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case gets its own pair of folders, case-1, case-2 and so on, so a link planted earlier
    // cannot affect a later case. The path comes from temp, because base already points at the
    // previous case.
    base = temp.filePath(QStringLiteral("case-%1").arg(++n));
    QDir().mkpath(outside());
    QDir().mkpath(archive());
    put(outside() + QStringLiteral("/victim"), "precious");
    ASSERT_TRUE(setFolder(archive()).ok());
    c.plant(*this);
    // The snapshots are taken after planting, so the link is part of the expected state: a refused
    // write may neither remove it nor leave new folders beside it.
    const auto outsideBefore = snapshot(outside());
    const auto insideBefore = snapshot(archive());

    EXPECT_EQ(errorOf(write(c.header, "payload")), kLoop);
    EXPECT_EQ(snapshot(outside()), outsideBefore);
    EXPECT_EQ(snapshot(archive()), insideBefore);
  }
}

TEST_P(ArchiveLinks, LinkReplacingAFolderBetweenTwoWrites) {
  ASSERT_TRUE(setFolder(archive()).ok());
  // This write creates day as a real folder and succeeds. The second write must check the path
  // again, because the same name is a link by then.
  ASSERT_TRUE(write(QStringLiteral("day/one.txt"), "1").ok());
  ASSERT_TRUE(QDir().rename(in(QStringLiteral("day")), in(QStringLiteral("moved"))));
  link(outside(), in(QStringLiteral("day")));
  const auto before = snapshot(outside());
  EXPECT_EQ(errorOf(write(QStringLiteral("day/two.txt"), "2")), kLoop);
  EXPECT_EQ(snapshot(outside()), before);
}

TEST_P(ArchiveLinks, RegularPartFileIsReplacedAndLinkAtTargetIsReplacedNotFollowed) {
  ASSERT_TRUE(setFolder(archive()).ok());
  // The old .part is 4096 bytes and the new body is 3, so any old bytes that were kept would show
  // in the content compared below.
  put(in(QStringLiteral("clip.mp4.part")), QByteArray(4096, 's'));
  link(outside() + QStringLiteral("/victim"), in(QStringLiteral("clip.mp4")));
  auto written = write(QStringLiteral("clip.mp4"), "new");
  ASSERT_TRUE(written.ok()) << written.error().toStdString();
  EXPECT_EQ(written.value().toObject().value(QStringLiteral("size")).toInteger(), 3);
  const QFileInfo target(in(QStringLiteral("clip.mp4")));
  EXPECT_FALSE(target.isSymLink());
  // A single entry proves two things: the .part file is gone, and clip.mp4 is now a regular file
  // instead of a link.
  EXPECT_EQ(snapshot(archive()),
            (QMap<QString, QString>{{QStringLiteral("clip.mp4"), QStringLiteral("new")}}));
  EXPECT_EQ(snapshot(outside()),
            (QMap<QString, QString>{{QStringLiteral("victim"), QStringLiteral("precious")}}));
}

TEST_P(ArchiveLinks, TheArchiveFolderItselfMayBeALink) {
  const QString real = temp.filePath(QStringLiteral("real"));
  QDir().mkpath(real);
  // Links are refused only below the archive folder. The folder the user picks may itself be a
  // link, and the files then land in its target.
  link(real, temp.filePath(QStringLiteral("chosen")));
  ASSERT_TRUE(setFolder(temp.filePath(QStringLiteral("chosen"))).ok());
  ASSERT_TRUE(write(QStringLiteral("a/b.txt"), "ok").ok());
  EXPECT_EQ(snapshot(real), (QMap<QString, QString>{{QStringLiteral("a"), QStringLiteral("folder")},
                                                    {QStringLiteral("a/b.txt"), QStringLiteral("ok")}}));
}

TEST_P(ArchiveLinks, FolderTestWriteNeverFollowsAPlantedLink) {
  // The link has to be in place before setFolder, which tries out the folder by writing to this
  // name.
  link(outside() + QStringLiteral("/victim"), in(QStringLiteral(".orvalis-write-test")));
  const auto before = snapshot(outside());
  EXPECT_EQ(errorOf(setFolder(archive())), QStringLiteral("cannot write to that folder: ") + kLoop);
  EXPECT_EQ(snapshot(outside()), before);
}

INSTANTIATE_TEST_SUITE_P(Resolutions, ArchiveLinks,
                         ::testing::Values(BelowResolution::Best, BelowResolution::Walk),
                         [](const auto& info) {
                           // The names appear in the test output and in filters, where they say
                           // more than the default 0 and 1. Only letters, digits and underscores
                           // are allowed in them.
                           return info.param == BelowResolution::Best ? std::string("Openat2")
                                                                      : std::string("Walk");
                         });

}  // namespace
}  // namespace orvalis
