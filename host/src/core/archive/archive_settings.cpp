/*
 * Keeps the chosen archive folder in a small JSON file in the data folder. Writing goes to a
 * temporary file that is flushed and then renamed over the real one, so the old settings are not
 * replaced before the new content is on disk. Reading returns nullopt for every failure, while a
 * valid file with no folder gives empty settings. Both directions get the path from
 * settingsFilePath, which creates the data folder first.
 */
#include "core/archive/archive_settings.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "core/archive/archive_files.h"
#include "core/archive/archive_platform.h"

namespace orvalis {

namespace {

// JSON text of a string: the escapes JSON requires, everything else as UTF-8.
QByteArray jsonString(const QString& text) {
  QByteArray out = "\"";
  for (const char32_t c : text.toUcs4()) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      default:
        if (c < 0x20) {
          out += "\\u" + QByteArray::number(uint(c), 16).rightJustified(4, '0');
        } else {
          out += QString::fromUcs4(&c, 1).toUtf8();
        }
    }
  }
  return out + '"';
}

// Walks the top level of an already valid JSON object and counts the keys
// that decode to `wanted` (so an escaped spelling counts too).
int countTopLevelKey(const QByteArray& json, const QString& wanted) {
  const qsizetype n = json.size();
  // Starts just past the opening brace, so depth 0 means the top level, and the final brace takes
  // it to -1.
  qsizetype i = json.indexOf('{') + 1;
  int depth = 0;
  int count = 0;
  bool expectKey = true;
  while (i < n) {
    const char c = json[i];
    if (c == '"') {
      const qsizetype start = i++;
      while (i < n && json[i] != '"') i += json[i] == '\\' ? 2 : 1;
      ++i;
      if (depth == 0 && expectKey) {
        const auto key = QJsonDocument::fromJson("[" + json.mid(start, i - start) + "]").array().at(0);
        if (key.toString() == wanted) ++count;
        // Until the next comma at this level, a string is a value and must not be counted, even if
        // it reads "folder".
        expectKey = false;
      }
      continue;
    }
    if (c == '{' || c == '[') ++depth;
    if (c == '}' || c == ']') --depth;
    if (c == ',' && depth == 0) expectKey = true;
    ++i;
  }
  return count;
}

}  // namespace

QByteArray encodeSettings(const StoredSettings& settings) {
  const QByteArray value = settings.folder ? jsonString(*settings.folder) : QByteArray("null");
  return "{\n  \"folder\": " + value + "\n}";
}

std::optional<StoredSettings> decodeSettings(const QByteArray& bytes) {
  QJsonParseError error{};
  const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
  if (error.error != QJsonParseError::NoError || !doc.isObject()) return std::nullopt;
  const QString key = QStringLiteral("folder");
  // A parsed QJsonObject holds one value per key, so a repeated key shows only in the raw bytes.
  // Such a file is refused, not settled by picking one of the folders.
  if (countTopLevelKey(bytes, key) > 1) return std::nullopt;
  const QJsonValue folder = doc.object().value(key);
  if (folder.isUndefined() || folder.isNull()) return StoredSettings{};
  if (!folder.isString()) return std::nullopt;
  return StoredSettings{folder.toString()};
}

Result<QString> settingsFilePath(const ArchivePlatform& platform) {
  auto folder = platform.dataFolder();
  if (!folder) return fail(folder.error());
  if (auto made = platform.files().makeFolders(folder.value()); !made) return fail(made.error());
  return joinPath(folder.value(), QString::fromLatin1(kSettingsFileName));
}

Status writeSettings(const ArchivePlatform& platform, const StoredSettings& settings) {
  auto path = settingsFilePath(platform);
  if (!path) return fail(path.error());
  // The temporary file sits beside the real one, so the rename stays within one folder and one
  // flush covers it.
  const QString temporary = path.value() + QStringLiteral(".tmp");
  if (auto written = platform.files().writeWholeFile(temporary, encodeSettings(settings), true); !written)
    return written;
  if (auto renamed = platform.files().renameFile(temporary, path.value()); !renamed) {
    (void)platform.files().removeFile(temporary);
    return renamed;
  }
  // By now the new file is in place, so a failure here reports an error although the settings have
  // already changed.
  return platform.files().flushFolder(parentFolder(path.value()));
}

std::optional<StoredSettings> readSettings(const ArchivePlatform& platform) {
  auto path = settingsFilePath(platform);
  if (!path) return std::nullopt;
  auto bytes = platform.files().readWholeFile(path.value());
  if (!bytes) return std::nullopt;
  return decodeSettings(bytes.value());
}

}  // namespace orvalis
