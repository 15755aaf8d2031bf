#pragma once
// The archive store's native commands: device_name, archive_get_folder,
// archive_set_folder, archive_choose_folder, archive_clear_folder,
// archive_free_space and archive_write_file.

#include "core/archive/archive_platform.h"
#include "core/archive/archive_state.h"
#include "core/commands/command_registry.h"

#include <functional>

namespace orvalis {

// Runs an archive write (the job) somewhere and answers with its result. Without
// one, writes run at once on the caller's thread.
using WriteRunner = std::function<void(std::function<CommandResult()> job, Reply reply)>;

// `state` and `platform` (and what `runWrite` uses) must outlive the registry.
void registerArchiveCommands(CommandRegistry& registry, ArchiveState& state, ArchivePlatform& platform,
                             WriteRunner runWrite = {});

// Start-up: makes the folder named in the settings file current if it is an
// existing directory. Any problem leaves the state empty, silently.
void restoreArchiveFolder(ArchiveState& state, const ArchivePlatform& platform);

}  // namespace orvalis
