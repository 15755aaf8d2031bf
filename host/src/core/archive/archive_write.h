#pragma once
// archive_write_file: one file into the archive folder, safely. The target
// name only ever holds a complete file: the body goes to "<name>.part", is
// forced to disk and renamed over the target, and the rename is forced to disk
// too before the command answers (the page reports the file as saved then).
// No link below the archive folder is followed, so a write never lands outside it.
// With an "x-archive-sha256" header the write also never replaces a different
// file: the same content already there answers as saved, other content keeps its
// name and the new file takes "<stem>_2.<ext>", "_3" and so on; bytes that do not
// match the digest are refused before anything is written.

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <functional>

#include "core/archive/archive_files.h"
#include "core/archive/archive_state.h"
#include "core/commands/command_registry.h"
#include "core/result.h"

namespace orvalis {

// Kept free on the archive folder's volume after every write: 2 GiB.
inline constexpr quint64 kFreeSpaceReserve = quint64(1) << 31;

inline constexpr char kDigestMismatch[] = "the file's content does not match its digest";
inline constexpr char kSavedDigestMismatch[] = "the saved file does not match its digest";

struct ArchiveWriteResult {
  qint64 size = 0;
  QString sha256;
  QString path;

  QJsonObject toJson() const;
};

using FreeSpaceSource = std::function<Result<quint64>(const QString& folder)>;

// The whole command: request checks, path rules, reserve, safe write, read-back.
Result<ArchiveWriteResult> writeArchiveFile(const CommandRequest& request, const ArchiveState& state,
                                            ArchiveFiles& files, const FreeSpaceSource& freeSpace);

}  // namespace orvalis
