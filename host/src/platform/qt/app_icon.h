#pragma once
// The application's icon, drawn from the packaged mark.

#include <QIcon>

#include "core/content/content_table.h"

namespace orvalis {

QIcon applicationIcon(const ContentTable& content);

}  // namespace orvalis
