/*
 * Connects the archive commands to the store: handlers take what they need from the request, call
 * the settings, folder or write code, and turn its Result into a reply. They share one
 * ArchiveState, which holds the current folder, and one ArchivePlatform, both captured by
 * reference. Setting and choosing a folder meet in acceptArchiveFolder, so both pass the same
 * checks. At start-up restoreArchiveFolder fills the state from the settings file and asks only
 * that the directory exists.
 */
#include "core/archive/archive_commands.h"

#include <QJsonObject>

#include "core/archive/archive_files.h"
#include "core/archive/archive_folder.h"
#include "core/archive/archive_settings.h"
#include "core/archive/archive_write.h"

namespace orvalis {

namespace {

const QString kDialogTitle = QStringLiteral("Where should Orvalis save recordings and screenshots?");

CommandResult toCommandResult(const Result<QString>& result) {
  if (!result) return fail(result.error());
  return QJsonValue(result.value());
}

CommandResult folderFromArgs(const CommandRequest& request, ArchiveState& state,
                             const ArchivePlatform& platform) {
  // A raw request, arguments that are not an object and a missing key all end up as a value that
  // is not a string, so one check refuses them.
  const QJsonValue folder =
      request.isRaw ? QJsonValue() : request.args.toObject().value(QStringLiteral("folder"));
  if (!folder.isString()) return fail(QStringLiteral("archive_set_folder needs a string `folder`"));
  return toCommandResult(acceptArchiveFolder(state, platform, folder.toString()));
}

CommandResult clearFolder(ArchiveState& state, const ArchivePlatform& platform) {
  // Settings go first: if saving them fails, the state still holds its folder and the error is
  // reported.
  if (auto saved = writeSettings(platform, StoredSettings{}); !saved) return fail(saved.error());
  if (auto cleared = state.clearFolder(); !cleared) return fail(cleared.error());
  return QJsonValue(QJsonValue::Null);
}

CommandResult freeSpace(const ArchiveState& state, const ArchivePlatform& platform) {
  auto current = state.folder();
  if (!current) return fail(current.error());
  if (!current.value()) return fail(QStringLiteral("no archive folder chosen"));
  auto free = platform.freeSpace(*current.value());
  if (!free) return fail(free.error());
  // A JSON number is passed as a double here, exact up to 2^53 bytes (8 PiB).
  return QJsonValue(double(free.value()));
}

}  // namespace

void registerArchiveCommands(CommandRegistry& registry, ArchiveState& state, ArchivePlatform& platform) {
  registry.add(QStringLiteral("device_name"), [&platform](const CommandRequest&) -> CommandResult {
    return QJsonValue(platform.deviceName());
  });

  registry.add(QStringLiteral("archive_get_folder"), [&state](const CommandRequest&) -> CommandResult {
    auto current = state.folder();
    if (!current || !current.value()) return QJsonValue(QJsonValue::Null);
    return QJsonValue(*current.value());
  });

  registry.add(QStringLiteral("archive_set_folder"), [&state, &platform](const CommandRequest& request) {
    return folderFromArgs(request, state, platform);
  });

  registry.addAsync(
      QStringLiteral("archive_choose_folder"), [&state, &platform](const CommandRequest&, Reply reply) {
        // The reply moves into the callback because the picker may answer after this handler has
        // returned. A cancelled picker replies null, which is not an error.
        platform.chooseFolder(kDialogTitle,
                              [&state, &platform, reply = std::move(reply)](std::optional<QString> chosen) {
                                if (!chosen) {
                                  reply(QJsonValue(QJsonValue::Null));
                                  return;
                                }
                                reply(toCommandResult(acceptArchiveFolder(state, platform, *chosen)));
                              });
      });

  registry.add(QStringLiteral("archive_clear_folder"),
               [&state, &platform](const CommandRequest&) { return clearFolder(state, platform); });

  registry.add(QStringLiteral("archive_free_space"),
               [&state, &platform](const CommandRequest&) { return freeSpace(state, platform); });

  registry.add(QStringLiteral("archive_write_file"), [&state, &platform](const CommandRequest& request) {
    auto written = writeArchiveFile(request, state, platform.files(), [&platform](const QString& folder) {
      return platform.freeSpace(folder);
    });
    // Both returns name CommandResult, since a lambda without a declared return type needs the
    // same type from each.
    if (!written) return CommandResult(fail(written.error()));
    return CommandResult(QJsonValue(written.value().toJson()));
  });
}

void restoreArchiveFolder(ArchiveState& state, const ArchivePlatform& platform) {
  const auto settings = readSettings(platform);
  // Each test guards the dereference after it, so the order matters. A folder that is absent now,
  // such as one on an unplugged disk, stays in the settings file, and a later start can still
  // restore it.
  if (!settings || !settings->folder || !platform.files().isDirectory(*settings->folder)) return;
  (void)state.setFolder(*settings->folder);
}

}  // namespace orvalis
