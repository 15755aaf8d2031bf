#pragma once
// The few file operations of the archive store, on the system's own calls so
// that failures carry the system's own error text.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include "core/result.h"

namespace orvalis {

// The system's description of an errno value.
QString systemErrorText(int error);

// The folder that holds `path` ("/" for a top-level entry, "." for a bare name).
QString parentFolder(const QString& path);
QString joinPath(const QString& folder, const QString& name);

bool isDirectory(const QString& path);

// Creates `path` and any missing parents; an existing folder is fine.
Status makeFolders(const QString& path);

// Creates or truncates `path`, writes all of `data` and closes it; with
// `flush`, forces the content to disk before closing.
Status writeWholeFile(const QString& path, QByteArrayView data, bool flush);

// Renames `from` over `to`.
Status renameFile(const QString& from, const QString& to);

// Forces a folder's entries (a rename into it) to disk.
Status flushFolder(const QString& path);

Status removeFile(const QString& path);

Result<QByteArray> readWholeFile(const QString& path);

struct FileDigest {
  qint64 size = 0;
  QString sha256;  // lower-case hexadecimal
};

// Reads the file from disk in full and digests what was read.
Result<FileDigest> digestFile(const QString& path);

}  // namespace orvalis
