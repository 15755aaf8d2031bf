#include "core/archive/archive_folder.h"

#include "core/archive/archive_files.h"
#include "core/archive/archive_platform.h"
#include "core/archive/archive_settings.h"

namespace orvalis {

Result<QString> acceptArchiveFolder(ArchiveState& state, const ArchivePlatform& platform,
                                    const QString& folder) {
  if (!platform.files().isFullFolderPath(folder)) return fail(QStringLiteral("choose a full folder path"));
  if (auto made = platform.files().makeFolders(folder); !made) {
    return fail(QStringLiteral("cannot use that folder: ") + made.error());
  }
  // The test file is written as the archive writes are: never through a link
  // planted under its name.
  auto opened = platform.files().openBelow(folder, {});
  if (!opened) return fail(QStringLiteral("cannot write to that folder: ") + opened.error());
  const QString testFile = QString::fromLatin1(kWriteTestFileName);
  if (auto written = opened.value()->writeFreshFile(testFile, "ok", false); !written) {
    return fail(QStringLiteral("cannot write to that folder: ") + written.error());
  }
  (void)opened.value()->remove(testFile);  // a leftover test file harms nothing
  if (auto saved = writeSettings(platform, StoredSettings{folder}); !saved) return fail(saved.error());
  if (auto set = state.setFolder(folder); !set) return fail(set.error());
  return folder;
}

}  // namespace orvalis
