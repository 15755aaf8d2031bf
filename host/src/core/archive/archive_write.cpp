#include "core/archive/archive_write.h"

#include <QCryptographicHash>
#include <algorithm>
#include <optional>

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

// A digest header, if any: 64 hexadecimal digits, compared in lower case.
Result<std::optional<QString>> expectedDigest(const CommandRequest& request) {
  const auto header = request.headers.constFind(QStringLiteral("x-archive-sha256"));
  if (header == request.headers.constEnd()) return std::optional<QString>();
  const QString value = header.value().trimmed().toLower();
  const bool hex = value.size() == 64 && std::all_of(value.begin(), value.end(), [](QChar c) {
                     return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f');
                   });
  if (!hex) return fail(QStringLiteral("invalid x-archive-sha256 header"));
  return std::optional<QString>(value);
}

// "name.ext" -> "name_2.ext"; a name without an extension gets the suffix at its end.
QString numberedName(const QString& name, int n) {
  const qsizetype dot = name.lastIndexOf(u'.');
  const QString suffix = QStringLiteral("_%1").arg(n);
  if (dot <= 0) return name + suffix;
  return name.left(dot) + suffix + name.mid(dot);
}

constexpr int kMaxNumberedNames = 99;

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
  auto expected = expectedDigest(request);
  if (!expected) return fail(expected.error());
  // With a digest to match, bytes that do not match it are never written anywhere.
  if (expected.value() &&
      QString::fromLatin1(QCryptographicHash::hash(request.body, QCryptographicHash::Sha256).toHex()) !=
          *expected.value()) {
    return fail(QString::fromLatin1(kDigestMismatch));
  }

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
  const QString parent = folders.isEmpty() ? folder : joinPath(folder, folders.join(u'/'));
  QString name = segments.value().last();
  auto opened = files.openBelow(folder, folders);
  if (!opened) return fail(opened.error());
  ArchiveFolderHandle& dir = *opened.value();

  if (expected.value()) {
    // Never replace a different file: the same content there is this file saved before (a re-run
    // after a crash); other content keeps its name and this one takes the next free numbered name.
    const QString missing = files.missingNameError();
    const QString wanted = name;
    for (int n = 1;; ++n) {
      if (n > kMaxNumberedNames) return fail(QStringLiteral("no free file name left for %1").arg(wanted));
      const QString candidate = n == 1 ? wanted : numberedName(wanted, n);
      if (candidate.toUtf8().size() > kMaxSegmentBytes) {
        return fail(QStringLiteral("no free file name left for %1").arg(wanted));
      }
      auto existing = dir.digest(candidate);
      if (existing && existing.value().sha256 == *expected.value()) {
        return ArchiveWriteResult{existing.value().size, existing.value().sha256,
                                  joinPath(parent, candidate)};
      }
      if (!existing && existing.error() == missing) {
        name = candidate;
        break;
      }
      // Another file, a folder or a link holds this name: try the next one.
    }
  }

  const QString target = joinPath(parent, name);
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
  if (expected.value() && digest.value().sha256 != *expected.value()) {
    // What reached the disk is not what was sent: it must not pass for the file under its name.
    if (!dir.rename(name, name + QStringLiteral(".mismatch"))) (void)dir.remove(name);
    (void)dir.flush();
    return fail(QString::fromLatin1(kSavedDigestMismatch));
  }
  return ArchiveWriteResult{digest.value().size, digest.value().sha256, target};
}

}  // namespace orvalis
