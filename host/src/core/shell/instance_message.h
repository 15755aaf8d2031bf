#pragma once
// What a second start tells the running instance.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace orvalis {

struct InstanceMessage {
  QStringList arguments;
  QString workingDirectory;
};

// One JSON line.
QByteArray encodeInstanceMessage(const InstanceMessage& message);
std::optional<InstanceMessage> decodeInstanceMessage(const QByteArray& line);

}  // namespace orvalis
