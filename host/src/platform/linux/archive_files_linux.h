#pragma once
// The archive store's file calls on Linux.

#include "core/archive/archive_files.h"

namespace orvalis {

enum class BelowResolution {
  // openat2 with RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS where the kernel has it,
  // else the walk below.
  Best,
  // openat with O_NOFOLLOW | O_DIRECTORY, one component at a time (kernels
  // before 5.6, and the tests of that path).
  Walk,
};

// The one the application uses (Best).
ArchiveFiles& linuxArchiveFiles();

std::unique_ptr<ArchiveFiles> createLinuxArchiveFiles(BelowResolution resolution);

}  // namespace orvalis
