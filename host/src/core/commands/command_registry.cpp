/*
 * Stores every handler in one asynchronous form, so dispatch calls them all alike: a synchronous
 * handler is wrapped to reply with its return value before dispatch returns. Adding a name again
 * replaces its handler.
 */
#include "core/commands/command_registry.h"

namespace orvalis {

void CommandRegistry::add(const QString& name, SyncHandler handler) {
  handlers_.insert(name, [h = std::move(handler)](const CommandRequest& req, Reply reply) { reply(h(req)); });
}

void CommandRegistry::addAsync(const QString& name, AsyncHandler handler) {
  handlers_.insert(name, std::move(handler));
}

void CommandRegistry::dispatch(const CommandRequest& request, const Reply& reply) const {
  const auto it = handlers_.constFind(request.name);
  if (it == handlers_.constEnd()) {
    reply(fail(QStringLiteral("command %1 not found").arg(request.name)));
    return;
  }
  it.value()(request, reply);
}

}  // namespace orvalis
