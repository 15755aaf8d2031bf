// Any header the page could send: what the decoder and the segment rules
// accept must name a file strictly inside the archive folder, and writing it
// into an archive folder full of links (to a folder outside, to the parent,
// planted as "<name>.part", dangling) changes nothing outside that folder.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "core/archive/archive_path.h"
#include "core/archive/archive_state.h"
#include "core/archive/archive_write.h"
#include "platform/linux/archive_files_linux.h"

namespace {

const QString kFolder = QStringLiteral("/archive/root");

void check(bool condition) {
  if (!condition) std::abort();
}

// Every entry below `root` (links as their targets, files with their content).
QMap<QString, QString> snapshot(const QString& root) {
  QMap<QString, QString> out;
  QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    const QFileInfo info(path);
    QString what = QStringLiteral("folder");
    if (info.isSymLink()) {
      what = QStringLiteral("link ") + info.symLinkTarget();
    } else if (!info.isDir()) {
      QFile f(path);
      what = f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll().toHex()) : QStringLiteral("?");
    }
    out.insert(path, what);
  }
  return out;
}

// sandbox/archive is the archive folder, sandbox/outside must never change.
struct Sandbox {
  QTemporaryDir dir;
  QString archive = dir.filePath(QStringLiteral("archive"));
  QString outside = dir.filePath(QStringLiteral("outside"));
  QMap<QString, QString> outsideBefore;
  QStringList topBefore;
  orvalis::ArchiveState state;
  std::unique_ptr<orvalis::ArchiveFiles> files[2] = {
      orvalis::createLinuxArchiveFiles(orvalis::BelowResolution::Best),
      orvalis::createLinuxArchiveFiles(orvalis::BelowResolution::Walk)};

  Sandbox() {
    check(dir.isValid());
    QDir().mkpath(outside + QStringLiteral("/sub"));
    QFile victim(outside + QStringLiteral("/victim"));
    check(victim.open(QIODevice::WriteOnly) && victim.write("precious") == 8);
    victim.close();
    QDir().mkpath(archive);
    outsideBefore = snapshot(outside);
    topBefore =
        QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System);
    check(state.setFolder(archive).ok());
  }

  // A fresh archive folder with its links, as the seeds name them.
  void plant() {
    std::filesystem::remove_all(QFile::encodeName(archive).toStdString());
    const std::filesystem::path a = QFile::encodeName(archive).toStdString();
    std::filesystem::create_directories(a / "deep");
    std::filesystem::create_directory_symlink("../outside", a / "out");
    std::filesystem::create_directory_symlink("..", a / "up");
    std::filesystem::create_directory_symlink("../../outside/sub", a / "deep" / "in");
    std::filesystem::create_directory_symlink("../outside/none", a / "dead");
    std::filesystem::create_symlink("../outside/victim", a / "shot.png.part");
    std::filesystem::create_symlink("../outside/nothing", a / "dangle.part");
    std::filesystem::create_symlink("../outside/victim", a / "target.bin");
  }
};

Sandbox& sandbox() {
  static Sandbox s;
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArrayView input(reinterpret_cast<const char*>(data), qsizetype(size));

  // The UTF-8 check agrees with Qt's decoder on every byte string.
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString viaQt = decoder(input);
  const auto ours = orvalis::decodeUtf8(input);
  check(ours.ok() == !decoder.hasError());
  if (ours.ok()) check(ours.value() == viaQt);

  const auto decoded = orvalis::decodeArchivePath(input);
  if (!decoded) return 0;
  const auto segments = orvalis::checkArchiveSegments(decoded.value());
  if (!segments) return 0;

  check(!segments.value().isEmpty() && segments.value().size() <= orvalis::kMaxArchiveSegments);
  for (const QString& segment : segments.value()) {
    check(!segment.isEmpty() && segment != u"." && segment != u"..");
    check(!segment.contains(u'/') && !segment.contains(u'\\') && !segment.contains(QChar(u'\0')));
    check(segment.toUtf8().size() <= orvalis::kMaxSegmentBytes);
  }
  // Joined to the folder, the path needs no normalising and stays below it.
  const QString target = kFolder + u'/' + segments.value().join(u'/');
  check(QDir::cleanPath(target) == target);
  check(target.startsWith(kFolder + u'/') && target.size() > kFolder.size() + 1);

  // The real write, through either way of resolving folders.
  Sandbox& box = sandbox();
  box.plant();
  orvalis::CommandRequest request;
  request.name = QStringLiteral("archive_write_file");
  request.isRaw = true;
  request.body = QByteArray("fuzzed");
  request.headers.insert(QStringLiteral("x-archive-path"), QString::fromLatin1(input.toByteArray()));
  auto& files = *box.files[size % 2];
  const auto written = orvalis::writeArchiveFile(
      request, box.state, files, [](const QString&) { return orvalis::Result<quint64>(quint64(1) << 50); });
  check(snapshot(box.outside) == box.outsideBefore);
  check(
      QDir(box.dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System) ==
      box.topBefore);
  if (written) {
    const QString path = written.value().path;
    check(path.startsWith(box.archive + u'/'));
    const QFileInfo info(path);
    check(!info.isSymLink() && info.isFile() && written.value().size == 6);
  }
  return 0;
}
