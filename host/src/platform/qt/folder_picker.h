#pragma once
// The system's folder picker through the toolkit (its native dialog where
// the system has one).

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

namespace orvalis {

// Shows the picker without blocking the event loop; `done` runs on the UI
// thread with the chosen folder, or nullopt when the user cancelled.
// `parent` may be null, or go away first.
void pickFolder(QWidget* parent, const QString& title, std::function<void(std::optional<QString>)> done);

}  // namespace orvalis
