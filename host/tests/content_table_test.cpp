/*
 * Compares the content packed into the program with the UI build on disk, then checks that a
 * damaged entry is reported as an error instead of being served.
 */
#include "core/content/content_table.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>

using namespace orvalis;

TEST(ContentTable, HoldsEveryFileOfTheUiBuildExactlyAsBuilt) {
  const QDir dist(QStringLiteral(ORVALIS_UI_DIST));
  QStringList files;
  for (QDirIterator it(dist.path(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
    // Table keys start with a slash, while relative file paths do not.
    files << QLatin1Char('/') + dist.relativeFilePath(it.next());
  }
  const ContentTable table(packagedContent());
  ASSERT_TRUE(table.contains("/index.html"));
  // Equal counts, together with every file being found below, rule out surplus entries in the
  // table.
  EXPECT_EQ(table.paths().size(), files.size());
  for (const QString& path : files) {
    QFile f(dist.path() + path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    auto packed = table.read(path);
    ASSERT_TRUE(packed.ok()) << path.toStdString();
    EXPECT_EQ(packed.value(), f.readAll()) << path.toStdString();
  }
  EXPECT_FALSE(table.read("/nope.js").ok());
}

TEST(ContentTable, RefusesADamagedEntry) {
  const PackedEntry& original = packagedContent().front();
  std::vector<unsigned char> damaged(original.data, original.data + original.size);
  // A compressed stream carries no checksum: a changed byte alone can decode to the right length, so
  // the damage here also cuts the stream short, which no entry survives.
  damaged[damaged.size() / 4] ^= 0x5a;
  damaged.resize(damaged.size() / 2);
  // The entry points into `damaged`, which must outlive the table. The original size is kept, so
  // the stream now promises more bytes than it can deliver.
  const PackedEntry broken{original.path, damaged.data(), damaged.size(), original.originalSize};
  const ContentTable table(std::span<const PackedEntry>(&broken, 1));
  auto r = table.read(QString::fromUtf8(original.path));
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error(), "packaged file is damaged");
}
