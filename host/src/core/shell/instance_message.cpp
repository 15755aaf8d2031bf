/*
 * Turns a start's arguments and working directory into one line of JSON and back. Decoding gives
 * either a whole message or nothing, so a caller never sees one with a field missing.
 */
#include "core/shell/instance_message.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace orvalis {

QByteArray encodeInstanceMessage(const InstanceMessage& message) {
  const QJsonObject o{
      {QStringLiteral("arguments"), QJsonArray::fromStringList(message.arguments)},
      {QStringLiteral("workingDirectory"), message.workingDirectory},
  };
  // JSON writes a line break inside a string as an escape, so this newline is the only one and can
  // mark the message's end.
  return QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n';
}

std::optional<InstanceMessage> decodeInstanceMessage(const QByteArray& line) {
  QJsonParseError error{};
  const QJsonDocument doc = QJsonDocument::fromJson(line.trimmed(), &error);
  if (error.error != QJsonParseError::NoError || !doc.isObject()) return std::nullopt;
  const QJsonObject o = doc.object();
  if (!o.value(QStringLiteral("arguments")).isArray() ||
      !o.value(QStringLiteral("workingDirectory")).isString()) {
    return std::nullopt;
  }
  InstanceMessage m;
  // An element that is no string becomes an empty argument, which keeps the others in their
  // places.
  for (const QJsonValue& v : o.value(QStringLiteral("arguments")).toArray()) m.arguments << v.toString();
  m.workingDirectory = o.value(QStringLiteral("workingDirectory")).toString();
  return m;
}

}  // namespace orvalis
