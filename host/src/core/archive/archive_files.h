#pragma once
// What the archive store asks of the file system. The core decides what to
// write and in which order; the calls themselves (open, write, flush, rename,
// stat) live behind ArchiveFiles in the platform layer, so failures carry the
// system's own error text.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <memory>

#include "core/result.h"

namespace orvalis {

// The system's description of an errno value.
QString systemErrorText(int error);

// The folder that holds `path` ("/" for a top-level entry, "." for a bare name).
QString parentFolder(const QString& path);
QString joinPath(const QString& folder, const QString& name);

struct FileDigest {
  qint64 size = 0;
  QString sha256;  // lower-case hexadecimal
};

// A folder opened below the archive folder. Names are single segments taken
// relative to the opened folder, so nothing can redirect them elsewhere.
class ArchiveFolderHandle {
 public:
  virtual ~ArchiveFolderHandle() = default;
  // Writes `name` afresh with all of `data` and forces it to disk. A regular
  // file of that name is replaced; a link (even a dangling one) or a folder
  // there refuses the write and is left as it is. A write that fails once the
  // file is created (a full disk) removes it again.
  virtual Status writeFreshFile(const QString& name, QByteArrayView data, bool flush) = 0;
  // Renames `from` over `to`, both in this folder.
  virtual Status rename(const QString& from, const QString& to) = 0;
  virtual Status remove(const QString& name) = 0;
  // Forces this folder's entries (a rename into it) to disk.
  virtual Status flush() = 0;
  // Reads `name` (never through a link) in full and digests what was read.
  virtual Result<FileDigest> digest(const QString& name) = 0;
};

class ArchiveFiles {
 public:
  virtual ~ArchiveFiles() = default;

  // Opens the folder `segments` below `root`, creating the missing ones. `root`
  // itself may be a link (the user chose it); no link below it is followed:
  // one met on the way refuses with the system's text for ELOOP.
  virtual Result<std::unique_ptr<ArchiveFolderHandle>> openBelow(const QString& root,
                                                                 const QStringList& segments) = 0;

  // Whether `folder` is a full path on this system (Linux: from the root).
  virtual bool isFullFolderPath(const QString& folder) const { return folder.startsWith(u'/'); }
  // Names this system gives a meaning of their own (Windows: device names
  // such as "CON"); an archive path with one is refused as unsafe. None on Linux.
  virtual bool reservesName(const QString& /*segment*/) const { return false; }
  // The text a folder handle's digest() fails with when nothing has that name.
  virtual QString missingNameError() const;

  // Whole-path calls, for places the user or the system named (the archive
  // folder itself, the settings file in the data folder).
  virtual bool isDirectory(const QString& path) = 0;
  // Creates `path` and any missing parents; an existing folder is fine.
  virtual Status makeFolders(const QString& path) = 0;
  // Creates or truncates `path`, writes all of `data` and closes it; with
  // `flush`, forces the content to disk before closing.
  virtual Status writeWholeFile(const QString& path, QByteArrayView data, bool flush) = 0;
  virtual Status renameFile(const QString& from, const QString& to) = 0;
  virtual Status flushFolder(const QString& path) = 0;
  virtual Status removeFile(const QString& path) = 0;
  virtual Result<QByteArray> readWholeFile(const QString& path) = 0;
};

}  // namespace orvalis
