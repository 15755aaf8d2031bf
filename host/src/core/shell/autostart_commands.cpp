/*
 * Registers two commands that pass between the command registry and the start-up facility. Both
 * end by reading the facility's state, and any failure is handed on as the command's error text.
 * The handlers hold the facility by reference, so it must outlive them.
 */
#include "core/shell/autostart_commands.h"

#include <QJsonObject>

namespace orvalis {

void registerAutostartCommands(CommandRegistry& registry, AutostartFacility& facility) {
  registry.add(QStringLiteral("autostart_get"), [&facility](const CommandRequest&) -> CommandResult {
    auto state = facility.isEnabled();
    if (!state) return fail(state.error());
    return QJsonValue(state.value());
  });
  registry.add(QStringLiteral("autostart_set"), [&facility](const CommandRequest& req) -> CommandResult {
    // A raw request, arguments that are no object and a missing key all give a value that is not a
    // boolean, so one check below refuses them.
    const QJsonValue enabled =
        req.isRaw ? QJsonValue() : req.args.toObject().value(QStringLiteral("enabled"));
    if (!enabled.isBool()) return fail(QStringLiteral("autostart_set needs a boolean `enabled`"));
    const Status changed = enabled.toBool() ? facility.enable() : facility.disable();
    if (!changed) return fail(changed.error());
    // The caller shows what the system now holds, not what was asked for.
    auto state = facility.isEnabled();
    if (!state) return fail(state.error());
    return QJsonValue(state.value());
  });
}

}  // namespace orvalis
