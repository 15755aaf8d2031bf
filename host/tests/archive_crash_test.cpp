// Kills a process in the middle of archive writes, again and again, and
// checks that the target name only ever holds a complete file.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>
#include <cstring>
#include <random>

#include "archive_test_platform.h"
#include "core/archive/archive_commands.h"

namespace orvalis {
namespace {

// A body that tells whether it is whole: its length, then a pattern keyed by
// a seed that any cut-off or mix-up breaks.
QByteArray makeBody(quint32 seed, qsizetype size) {
  QByteArray body(size, Qt::Uninitialized);
  const quint64 header[2] = {quint64(size), seed};
  std::memcpy(body.data(), header, sizeof header);
  for (qsizetype i = sizeof header; i < size; ++i) body[i] = char((i * 131 + seed) >> 3);
  return body;
}

bool isWhole(const QByteArray& file) {
  if (file.size() < 16) return false;
  quint64 header[2];
  std::memcpy(header, file.constData(), sizeof header);
  return header[0] == quint64(file.size()) && makeBody(quint32(header[1]), file.size()) == file;
}

// The child: writes forever, one byte down the pipe after each complete write.
[[noreturn]] void writeForever(CommandRegistry& registry, int reportFd, quint32 seed) {
  std::mt19937 random(seed);
  for (;;) {
    const qsizetype size = 64 * 1024 + qsizetype(random() % (1024 * 1024));
    CommandRequest request{QStringLiteral("archive_write_file"), {}, makeBody(random(), size), true, {}};
    request.headers.insert(QStringLiteral("x-archive-path"),
                           QStringLiteral("Ada/2024-05-01/Recordings/clip.mp4"));
    bool ok = false;
    registry.dispatch(request, [&](CommandResult r) { ok = r.ok(); });
    if (!ok) _exit(3);
    if (::write(reportFd, "w", 1) != 1) _exit(4);
  }
}

TEST(ArchiveCrashSafety, KilledWritesNeverLeaveAPartialTarget) {
  QTemporaryDir temp;
  testing::ScriptedArchivePlatform platform(temp.filePath(QStringLiteral("config")));
  ArchiveState state;
  CommandRegistry registry;
  registerArchiveCommands(registry, state, platform);
  const QString folder = temp.filePath(QStringLiteral("archive"));
  CommandRequest set{
      QStringLiteral("archive_set_folder"), QJsonObject{{QStringLiteral("folder"), folder}}, {}, false, {}};
  registry.dispatch(set, [](CommandResult r) { ASSERT_TRUE(r.ok()); });
  const QString target = folder + QStringLiteral("/Ada/2024-05-01/Recordings/clip.mp4");

  std::mt19937 random(20240501);  // fixed: the same kill points every run
  int leftoverParts = 0;
  bool seenComplete = false;
  for (int round = 0; round < 30; ++round) {
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(pipeFds[0]);
      writeForever(registry, pipeFds[1], random());
    }
    ::close(pipeFds[1]);
    // Wait for 0 to 2 complete writes, then kill after a random moment: the
    // kill lands anywhere in the next write.
    const int waitFor = int(random() % 3);
    for (int i = 0; i < waitFor; ++i) {
      char c;
      ASSERT_EQ(::read(pipeFds[0], &c, 1), 1) << "the writer stopped early";
    }
    ::usleep(useconds_t(random() % 15000));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "writer exited with " << WEXITSTATUS(status);
    ::close(pipeFds[0]);

    seenComplete = seenComplete || waitFor > 0;
    QFile file(target);
    const bool present = file.open(QIODevice::ReadOnly);
    // Once a write completed, the name always holds a whole file, old or new.
    if (seenComplete) {
      ASSERT_TRUE(present) << "target gone in round " << round;
    }
    if (present) {
      ASSERT_TRUE(isWhole(file.readAll())) << "partial file under the target name in round " << round;
    }
    if (QFile::exists(target + QStringLiteral(".part"))) ++leftoverParts;
  }
  EXPECT_TRUE(seenComplete);
  // Only the target and at most its ".part" are there.
  const QStringList names = QDir(QFileInfo(target).path()).entryList(QDir::Files | QDir::Hidden);
  for (const QString& name : names)
    EXPECT_TRUE(name == u"clip.mp4" || name == u"clip.mp4.part") << name.toStdString();
  std::printf("rounds ending with a leftover .part: %d of 30\n", leftoverParts);
}

}  // namespace
}  // namespace orvalis
