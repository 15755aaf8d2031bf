#pragma once
// The archive store's platform on Linux.

#include <memory>

#include "core/archive/archive_platform.h"

class QWidget;

namespace orvalis {

// `dialogParent` (may be null) becomes the folder picker's parent window; it
// is watched, so it may go away first.
std::unique_ptr<ArchivePlatform> createArchivePlatform(QWidget* dialogParent = nullptr);

}  // namespace orvalis
