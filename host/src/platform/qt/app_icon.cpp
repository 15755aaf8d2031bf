/*
 * Renders the packaged SVG once for each icon size and paints a disc instead when none of them
 * could be decoded. A failed read of the content ends at the same fallback, so the caller gets a
 * usable icon either way.
 */
#include "platform/qt/app_icon.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>

namespace orvalis {

QIcon applicationIcon(const ContentTable& content) {
  QIcon icon;
  if (auto svg = content.read(QStringLiteral("/favicon.svg"))) {
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
      QByteArray bytes = svg.value();
      // Each size needs a fresh buffer, since reading moves its position forward.
      QBuffer buffer(&bytes);
      QImageReader reader(&buffer, "svg");
      reader.setScaledSize(QSize(size, size));
      const QImage image = reader.read();
      if (!image.isNull()) icon.addPixmap(QPixmap::fromImage(image));
    }
  }
  if (!icon.isNull()) return icon;
  // Without the SVG image plugin: a plain disc in the brand's spirit.
  QPixmap pixmap(64, 64);
  // A new pixmap starts with undefined pixels, so the corners around the disc must be cleared.
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(QColor(0x4f, 0x46, 0xe5));
  p.setPen(Qt::NoPen);
  p.drawEllipse(4, 4, 56, 56);
  icon.addPixmap(pixmap);
  return icon;
}

}  // namespace orvalis
