#pragma once
// Archive paths as the page sends them: percent-encoded in a header, then
// split into 1 to 6 "/"-separated segments that must each be a plain file or
// folder name (no bidirectional controls either). Anything accepted here
// stays inside the archive folder.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include "core/result.h"

namespace orvalis {

inline constexpr int kMaxArchiveSegments = 6;
inline constexpr qsizetype kMaxSegmentBytes = 120;

// "%hh" becomes the byte 0xhh; a "%" with fewer than two characters after it
// and every other byte are copied. Bad hex fails with
// "invalid digit found in string".
Result<QByteArray> percentDecode(QByteArrayView text);

// Checks that `bytes` is UTF-8 and converts it; the error describes the first
// bad sequence ("invalid utf-8 sequence of 1 bytes from index 3",
// "incomplete utf-8 byte sequence from index 5").
Result<QString> decodeUtf8(QByteArrayView bytes);

// Splits and checks a decoded archive path; the error names the first bad segment.
Result<QStringList> checkArchiveSegments(const QString& path);

// The error for a segment that may not be written: "unsafe path segment: " and the quoted segment.
QString unsafeSegmentError(const QString& segment);

// A segment quoted for an error text: backslash before '"' and '\', \t \r \n,
// other control characters and bidirectional controls as \u{hex}.
QString quoteSegment(const QString& segment);

// The header value to text: percent decoding, then the UTF-8 check.
Result<QString> decodeArchivePath(QByteArrayView header);

}  // namespace orvalis
