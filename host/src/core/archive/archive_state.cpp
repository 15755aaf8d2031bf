/*
 * Reads and changes the shared folder value under one mutex. Both setters go through update(), so
 * a throw during a change poisons the state; after that folder() fails, while hasFolder() just
 * answers false.
 */
#include "core/archive/archive_state.h"

namespace orvalis {

Result<std::optional<QString>> ArchiveState::folder() const {
  std::lock_guard lock(mutex_);
  if (poisoned_) return fail(kArchivePoisoned);
  return folder_;
}

bool ArchiveState::hasFolder() const {
  std::lock_guard lock(mutex_);
  return !poisoned_ && folder_.has_value();
}

bool ArchiveState::isPoisoned() const {
  std::lock_guard lock(mutex_);
  return poisoned_;
}

Status ArchiveState::setFolder(const QString& folder) {
  return update([&](std::optional<QString>& value) { value = folder; });
}

Status ArchiveState::clearFolder() {
  return update([](std::optional<QString>& value) { value.reset(); });
}

}  // namespace orvalis
