#pragma once
// The archive store's native commands: device_name, archive_get_folder,
// archive_set_folder, archive_choose_folder, archive_clear_folder,
// archive_free_space and archive_write_file.

#include "core/archive/archive_platform.h"
#include "core/archive/archive_state.h"
#include "core/commands/command_registry.h"

namespace orvalis {

// `state` and `platform` must outlive the registry.
void registerArchiveCommands(CommandRegistry& registry, ArchiveState& state, ArchivePlatform& platform);

// Start-up: makes the folder named in the settings file current if it is an
// existing directory. Any problem leaves the state empty, silently.
void restoreArchiveFolder(ArchiveState& state, const ArchivePlatform& platform);

}  // namespace orvalis
