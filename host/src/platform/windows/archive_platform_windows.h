#pragma once
// The archive store's platform on Windows: the core's interfaces over the
// system calls of win32/.

#include <memory>

#include "core/archive/archive_platform.h"

class QWidget;

namespace orvalis {

// The file calls alone, for the platform below and its tests.
ArchiveFiles& windowsArchiveFiles();

// `dialogParent` (may be null) becomes the folder picker's parent window; it
// is watched, so it may go away first.
std::unique_ptr<ArchivePlatform> createArchivePlatform(QWidget* dialogParent = nullptr);

}  // namespace orvalis
