/*
 * Indexes packed entries by path and decompresses one on each read, keeping no decompressed copy.
 * The index stores pointers into the span given to the constructor, so those entries must outlive
 * the table.
 */
#include "core/content/content_table.h"

#include <brotli/decode.h>

namespace orvalis {

Result<QByteArray> brotliDecompress(const unsigned char* data, std::size_t size, std::size_t originalSize) {
  QByteArray out(static_cast<qsizetype>(originalSize), Qt::Uninitialized);
  // Goes in as the room in `out` and comes back as the bytes written.
  size_t decodedSize = originalSize;
  const auto status =
      BrotliDecoderDecompress(size, data, &decodedSize, reinterpret_cast<uint8_t*>(out.data()));
  if (status != BROTLI_DECODER_RESULT_SUCCESS || decodedSize != originalSize) {
    return fail(QStringLiteral("packaged file is damaged"));
  }
  return out;
}

ContentTable::ContentTable(std::span<const PackedEntry> entries) {
  // Of two entries with the same path, the later one stays.
  for (const PackedEntry& e : entries) index_.insert(QString::fromUtf8(e.path), &e);
}

Result<QByteArray> ContentTable::read(const QString& path) const {
  const PackedEntry* e = index_.value(path);
  if (!e) return fail(QStringLiteral("no packaged file %1").arg(path));
  return brotliDecompress(e->data, e->size, e->originalSize);
}

}  // namespace orvalis
