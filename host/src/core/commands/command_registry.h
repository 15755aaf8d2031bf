#pragma once
// Named native commands offered to the page. A handler gets the request and
// answers exactly once through the reply, synchronously or later (the folder
// picker). Handlers run on the UI thread.

#include <QByteArray>
#include <QHash>
#include <QJsonValue>
#include <QString>
#include <functional>

#include "core/result.h"

namespace orvalis {

struct CommandRequest {
  QString name;
  QJsonValue args;  // JSON payload when !isRaw (object or null)
  QByteArray body;  // raw bytes when isRaw (implicitly shared, never copied)
  bool isRaw = false;
  QHash<QString, QString> headers;  // names in lower case
};

using CommandResult = Result<QJsonValue>;
using Reply = std::function<void(CommandResult)>;
using SyncHandler = std::function<CommandResult(const CommandRequest&)>;
using AsyncHandler = std::function<void(const CommandRequest&, Reply)>;

class CommandRegistry {
 public:
  void add(const QString& name, SyncHandler handler);
  void addAsync(const QString& name, AsyncHandler handler);
  bool has(const QString& name) const { return handlers_.contains(name); }
  // Unknown names answer an error saying the command was not found.
  void dispatch(const CommandRequest& request, const Reply& reply) const;

 private:
  QHash<QString, AsyncHandler> handlers_;
};

}  // namespace orvalis
