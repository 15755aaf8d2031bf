#pragma once
// The console's files, packed into the executable at build time (Brotli) and
// decompressed when served.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <span>

#include "core/result.h"

namespace orvalis {

struct PackedEntry {
  const char* path;           // absolute, e.g. "/index.html"
  const unsigned char* data;  // Brotli stream
  std::size_t size;           // compressed length
  std::size_t originalSize;   // length of the file as built
};

// The table generated from the UI build (host/tools/pack_content.mjs).
std::span<const PackedEntry> packagedContent();

Result<QByteArray> brotliDecompress(const unsigned char* data, std::size_t size, std::size_t originalSize);

class ContentTable {
 public:
  explicit ContentTable(std::span<const PackedEntry> entries);
  bool contains(const QString& path) const { return index_.contains(path); }
  QStringList paths() const { return index_.keys(); }
  Result<QByteArray> read(const QString& path) const;

 private:
  QHash<QString, const PackedEntry*> index_;
};

}  // namespace orvalis
