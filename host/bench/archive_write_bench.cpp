// archive_write_file through the command (decode, checks, free space, write,
// flush, rename, folder flush, read back, SHA-256) against the raw floor: the
// same bytes written, flushed and hashed by the plainest code, on the same
// disk, interleaved run by run so both see the same conditions.

#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "archive_test_platform.h"
#include "core/archive/archive_commands.h"

namespace {

using Clock = std::chrono::steady_clock;

// The real volume query, so the command pays for it as in the product.
class BenchPlatform : public orvalis::testing::ScriptedArchivePlatform {
 public:
  using ScriptedArchivePlatform::ScriptedArchivePlatform;
  orvalis::Result<quint64> freeSpace(const QString& folder) const override {
    struct statvfs info {};
    if (::statvfs(QFile::encodeName(folder).constData(), &info) != 0)
      return orvalis::fail(QStringLiteral("statvfs"));
    // f_bavail counts blocks of f_frsize bytes and leaves out those reserved for privileged users.
    // The cast comes first so the product is 64 bits wide: 2,000,000 blocks of 4096 bytes are
    // 8,192,000,000, more than 32 bits hold.
    return quint64(info.f_bavail) * info.f_frsize;
  }
};

// The clock spans open, write, fsync, close and hash, and the result is in seconds. The digest is
// taken from memory, so the floor never reads the file back.
double floorRun(const QByteArray& path, const QByteArray& body) {
  const auto start = Clock::now();
  const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  // One write call must take the whole body; a short count ends the program just as an error does,
  // since a partial run would make the floor look faster.
  if (fd < 0 || ::write(fd, body.constData(), size_t(body.size())) != body.size() || ::fsync(fd) != 0) {
    std::perror("floor write");
    std::exit(1);
  }
  ::close(fd);
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(body.constData(), size_t(body.size()), digest, &length, EVP_sha256(), nullptr);
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The request is built before the clock starts. The reply sets a local by reference, so it must
// arrive before dispatch returns; a failed reply ends the program and its time is not used.
double commandRun(orvalis::CommandRegistry& registry, const QString& archivePath, const QByteArray& body) {
  orvalis::CommandRequest request{QStringLiteral("archive_write_file"), {}, body, true, {}};
  request.headers.insert(QStringLiteral("x-archive-path"), archivePath);
  bool ok = false;
  const auto start = Clock::now();
  registry.dispatch(request, [&](orvalis::CommandResult r) {
    ok = r.ok();
    if (!ok) std::fprintf(stderr, "command failed: %s\n", qPrintable(r.error()));
  });
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  if (!ok) std::exit(1);
  return seconds;
}

// Sorts its own copy, so the caller's run order stays. The element at size / 2 is the true middle
// for odd counts, such as index 20 of 41; the list must not be empty.
double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const QString base = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
  QTemporaryDir temp(base + QStringLiteral("/archive-bench-XXXXXX"));
  if (!temp.isValid()) {
    std::fprintf(stderr, "cannot make a folder under %s\n", qPrintable(base));
    return 1;
  }
  BenchPlatform platform(temp.filePath(QStringLiteral("config")));
  orvalis::ArchiveState state;
  orvalis::CommandRegistry registry;
  orvalis::registerArchiveCommands(registry, state, platform);
  const QString archive = temp.filePath(QStringLiteral("archive"));
  const QString floorDir = temp.filePath(QStringLiteral("floor"));
  QDir().mkpath(floorDir);
  registry.dispatch(
      {QStringLiteral("archive_set_folder"), QJsonObject{{QStringLiteral("folder"), archive}}, {}, false, {}},
      [](orvalis::CommandResult r) {
        if (!r.ok()) std::exit(1);
      });

  struct Size {
    int megabytes;
    int runs;
  };
  std::printf("%-8s %12s %12s %12s %12s %7s\n", "body", "floor ms", "floor MB/s", "command ms",
              "command MB/s", "ratio");
  double worst = 1e9;
  for (const Size s : {Size{1, 41}, Size{32, 11}, Size{256, 7}}) {
    // A shift by 20 makes 1 MB 1,048,576 bytes. The buffer can start uninitialised because the
    // loop below sets every byte.
    QByteArray body(qsizetype(s.megabytes) << 20, Qt::Uninitialized);
    // Keeps the low 8 bits of the shifted product, so the content is repeatable: byte 0 is 0, and
    // byte 1 is 2654435761 >> 13 = 324027, kept as 187.
    for (qsizetype i = 0; i < body.size(); ++i) body[i] = char((i * 2654435761u) >> 13);
    std::vector<double> floorTimes, commandTimes;
    for (int run = 0; run < s.runs; ++run) {
      // A fresh name each time, as the archive sync writes new files.
      const QString name = QStringLiteral("%1-%2.bin").arg(s.megabytes).arg(run);
      const auto runFloor = [&] {
        floorTimes.push_back(floorRun(QFile::encodeName(floorDir + u'/' + name), body));
      };
      const auto runCommand = [&] {
        // The path goes in percent-encoded, as a header carries it, so the folder on disk is
        // "Employee One", the name removed after each size.
        commandTimes.push_back(
            commandRun(registry, QStringLiteral("Employee%20One/2024-05-01/Recordings/") + name, body));
      };
      // Take turns going first, so neither always follows the other's writeback.
      if (run % 2 == 0) {
        runFloor();
        runCommand();
      } else {
        runCommand();
        runFloor();
      }
    }
    const double f = median(floorTimes), c = median(commandTimes);
    // Below 1 the command is the slower one: a floor of 8.5 ms against 10 ms gives 0.85.
    const double ratio = f / c;
    worst = std::min(worst, ratio);
    std::printf("%-8s %12.2f %12.0f %12.2f %12.0f %7.2f\n",
                qPrintable(QStringLiteral("%1 MB").arg(s.megabytes)), f * 1e3, s.megabytes / f, c * 1e3,
                s.megabytes / c, ratio);
    std::fflush(stdout);
    // Free the space between sizes, outside the timings.
    QDir(floorDir).removeRecursively();
    QDir(archive + QStringLiteral("/Employee One")).removeRecursively();
    // removeRecursively takes the folder itself too, and floorRun's open creates no parents.
    QDir().mkpath(floorDir);
    ::sync();
  }
  std::printf("ratio = floor time / command time (median of the runs); lowest %.2f, goal 0.85\n", worst);
  return 0;
}
