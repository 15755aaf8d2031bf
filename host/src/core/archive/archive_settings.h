#pragma once
// The settings file archive.json in the per-user data folder: the one thing
// the host remembers, the archive folder.

#include <QByteArray>
#include <QString>
#include <optional>

#include "core/result.h"

namespace orvalis {

class ArchivePlatform;

inline constexpr auto kSettingsFileName = "archive.json";

struct StoredSettings {
  std::optional<QString> folder;
};

// The indented form: "{", `  "folder": <path or null>`, "}".
QByteArray encodeSettings(const StoredSettings& settings);

// nullopt when unreadable: not a JSON object, `folder` neither text nor null,
// `folder` given twice, or text after the closing brace. A missing `folder`
// is null; other fields are ignored.
std::optional<StoredSettings> decodeSettings(const QByteArray& bytes);

// Works out the file's location, creating the data folder (and its parents).
Result<QString> settingsFilePath(const ArchivePlatform& platform);

// Replaces the whole file; a crash midway leaves the old file or the new one.
Status writeSettings(const ArchivePlatform& platform, const StoredSettings& settings);

// nullopt when the file is missing or unreadable.
std::optional<StoredSettings> readSettings(const ArchivePlatform& platform);

}  // namespace orvalis
