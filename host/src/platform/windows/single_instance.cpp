/*
 * Joins the win32 instance channel to the toolkit: claim() sends the encoded message through it,
 * and acceptHandOvers() brings received bytes back to the UI thread, where they are decoded.
 * claim() comes first.
 */
#include "platform/windows/single_instance.h"

#include <QMetaObject>
#include <QPointer>

namespace orvalis {

SingleInstance::SingleInstance(const QString& appId) : channel_(appId.toStdWString()) {}

SingleInstance::Role SingleInstance::claim(const InstanceMessage& message) {
  const QByteArray line = encodeInstanceMessage(message);
  const auto role = channel_.claim(std::string_view(line.constData(), size_t(line.size())));
  return role == win::InstanceChannel::Role::HandedOver ? Role::HandedOver : Role::Primary;
}

void SingleInstance::acceptHandOvers() {
  QPointer<SingleInstance> self(this);
  // The channel's thread hands each message to the UI thread.
  channel_.serve([self](std::string bytes) {
    QMetaObject::invokeMethod(
        self.data(),
        [self, bytes = QByteArray(bytes.data(), qsizetype(bytes.size()))] {
          // The handler is looked up on delivery, so onMessage may also be called after serving
          // starts. Without a handler, or with bytes that do not decode, the message is dropped.
          if (!self || !self->handler_) return;
          if (auto message = decodeInstanceMessage(bytes)) self->handler_(*message);
        },
        Qt::QueuedConnection);
  });
}

}  // namespace orvalis
