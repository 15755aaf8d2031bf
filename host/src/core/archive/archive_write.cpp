#include "core/archive/archive_write.h"

#include "core/archive/archive_files.h"
#include "core/archive/archive_path.h"

namespace orvalis {

namespace {

constexpr quint64 kMegabyte = 1048576;

// Visible ASCII, spaces and tabs only.
bool isPlainHeaderText(const QString& value) {
  for (const QChar c : value) {
    const char16_t u = c.unicode();
    if (u != u'\t' && (u < 0x20 || u > 0x7E)) return false;
  }
  return true;
}

}  // namespace

QJsonObject ArchiveWriteResult::toJson() const {
  // QJsonObject orders its keys by name; the page reads the fields by name.
  return QJsonObject{{QStringLiteral("size"), double(size)},
                     {QStringLiteral("sha256"), sha256},
                     {QStringLiteral("path"), path}};
}

Result<ArchiveWriteResult> writeArchiveFile(const CommandRequest& request, const ArchiveState& state,
                                            ArchiveFiles& files, const FreeSpaceSource& freeSpace) {
  if (!request.isRaw) return fail(QStringLiteral("expected raw bytes"));
  const auto header = request.headers.constFind(QStringLiteral("x-archive-path"));
  if (header == request.headers.constEnd() || !isPlainHeaderText(header.value())) {
    return fail(QStringLiteral("missing x-archive-path header"));
  }
  auto decoded = decodeArchivePath(header.value().toLatin1());
  if (!decoded) return fail(decoded.error());

  auto current = state.folder();
  if (!current) return fail(current.error());
  if (!current.value()) return fail(QStringLiteral("no archive folder chosen"));
  const QString folder = *current.value();

  auto segments = checkArchiveSegments(decoded.value());
  if (!segments) return fail(segments.error());
  for (const QString& segment : segments.value())
    if (files.reservesName(segment)) return fail(unsafeSegmentError(segment));
  const QString target = joinPath(folder, segments.value().join(u'/'));

  auto free = freeSpace(folder);
  if (!free) return fail(free.error());
  const quint64 length = quint64(request.body.size());
  if (free.value() < length + kFreeSpaceReserve) {
    return fail(QStringLiteral("not enough free space in the archive folder (%1 MB left)")
                    .arg(free.value() / kMegabyte));
  }

  // Every folder below the archive folder is opened without following links;
  // the file is then named relative to the opened folder only.
  const QStringList folders = segments.value().mid(0, segments.value().size() - 1);
  const QString name = segments.value().last();
  auto opened = files.openBelow(folder, folders);
  if (!opened) return fail(opened.error());
  ArchiveFolderHandle& dir = *opened.value();
  const QString temporary = name + QStringLiteral(".part");
  if (auto written = dir.writeFreshFile(temporary, request.body, true); !written)
    return fail(written.error());
  if (auto renamed = dir.rename(temporary, name); !renamed) {
    (void)dir.remove(temporary);
    return fail(renamed.error());
  }
  if (auto flushed = dir.flush(); !flushed) return fail(flushed.error());

  auto digest = dir.digest(name);
  if (!digest) return fail(digest.error());
  return ArchiveWriteResult{digest.value().size, digest.value().sha256, target};
}

}  // namespace orvalis
