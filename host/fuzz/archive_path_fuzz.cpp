// Any header the page could send: what the decoder and the segment rules
// accept must name a file strictly inside the archive folder.

#include <QDir>
#include <QStringDecoder>
#include <cstdint>
#include <cstdlib>

#include "core/archive_path.h"

namespace {

const QString kFolder = QStringLiteral("/archive/root");

void check(bool condition) {
  if (!condition) std::abort();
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
  return 0;
}
