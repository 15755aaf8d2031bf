/*
 * Makes a GL context current on an invisible surface just long enough to ask for its renderer
 * string, borrowing the shared context or creating a temporary one.
 */
#include "platform/qt/gl_renderer.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <memory>

namespace orvalis {

QString glRendererName() {
  QOpenGLContext* context = QOpenGLContext::globalShareContext();
  std::unique_ptr<QOpenGLContext> own;
  if (!context) {
    own = std::make_unique<QOpenGLContext>();
    if (!own->create()) return {};
    context = own.get();
  }
  QOffscreenSurface surface;
  surface.setFormat(context->format());
  surface.create();
  if (!surface.isValid() || !context->makeCurrent(&surface)) return {};
  const auto* text = reinterpret_cast<const char*>(context->functions()->glGetString(GL_RENDERER));
  // The text belongs to the context, so it is copied before the context is released.
  const QString renderer = text ? QString::fromLatin1(text) : QString();
  context->doneCurrent();
  return renderer;
}

}  // namespace orvalis
