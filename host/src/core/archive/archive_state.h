#pragma once
// The current archive folder, behind one lock. A failure while the lock is
// held leaves the state poisoned: from then on every reader and writer is
// refused, because the value may be half-changed.

#include <QString>
#include <mutex>
#include <optional>

#include "core/result.h"

namespace orvalis {

inline constexpr auto kArchivePoisoned = "archive state poisoned";

class ArchiveState {
 public:
  // The folder, none, or an error when poisoned.
  Result<std::optional<QString>> folder() const;
  // For the close request: poisoned reads as no folder (nothing can be saved then anyway).
  bool hasFolder() const;
  bool isPoisoned() const;

  Status setFolder(const QString& folder);
  Status clearFolder();

  // Runs `change` on the value with the lock held. If it throws, the state is
  // poisoned and the failure is answered as such.
  template <class F>
  Status update(F&& change) {
    std::lock_guard lock(mutex_);
    if (poisoned_) return fail(kArchivePoisoned);
    try {
      change(folder_);
    } catch (...) {
      poisoned_ = true;
      return fail(kArchivePoisoned);
    }
    return okStatus();
  }

 private:
  mutable std::mutex mutex_;
  std::optional<QString> folder_;
  bool poisoned_ = false;
};

}  // namespace orvalis
