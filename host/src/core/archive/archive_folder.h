#pragma once
// Accepting a folder as the archive folder (archive_set_folder and
// archive_choose_folder): it must be absolute, exist or be creatable, take a
// test write, and be remembered in the settings file before it becomes current.

#include <QString>

#include "core/archive/archive_state.h"
#include "core/result.h"

namespace orvalis {

class ArchivePlatform;

inline constexpr auto kWriteTestFileName = ".orvalis-write-test";

// Returns the folder exactly as given. The first failing step ends it; until
// the settings file is written, nothing has changed.
Result<QString> acceptArchiveFolder(ArchiveState& state, const ArchivePlatform& platform,
                                    const QString& folder);

}  // namespace orvalis
