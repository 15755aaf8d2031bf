/*
 * Turns a chosen path into the current archive folder: it is created if needed, proved writable
 * with a small test file, saved to the settings and then put into the shared state.
 */
#include "core/archive_folder.h"

#include "core/archive_files.h"
#include "core/archive_settings.h"

namespace orvalis {

Result<QString> acceptArchiveFolder(ArchiveState& state, const ArchivePlatform& platform,
                                    const QString& folder) {
  if (!folder.startsWith(u'/')) return fail(QStringLiteral("choose a full folder path"));
  if (auto made = makeFolders(folder); !made) {
    return fail(QStringLiteral("cannot use that folder: ") + made.error());
  }
  const QString testFile = joinPath(folder, QString::fromLatin1(kWriteTestFileName));
  if (auto written = writeWholeFile(testFile, "ok", false); !written) {
    return fail(QStringLiteral("cannot write to that folder: ") + written.error());
  }
  (void)removeFile(testFile);  // a leftover test file harms nothing
  // Saved before the state changes: if saving fails, the running host keeps its previous folder.
  if (auto saved = writeSettings(platform, StoredSettings{folder}); !saved) return fail(saved.error());
  if (auto set = state.setFolder(folder); !set) return fail(set.error());
  return folder;
}

}  // namespace orvalis
