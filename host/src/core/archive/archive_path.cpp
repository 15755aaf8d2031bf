/*
 * Turns the percent-encoded path header into a list of names that can be joined below the archive
 * folder. decodeArchivePath undoes the percent encoding and then checks the bytes as UTF-8; its
 * text goes to checkArchiveSegments, which splits at "/" and tests each name. The order matters,
 * since an encoded slash becomes a real separator and must be seen by the split: "a%2F..%2Fb" is
 * refused for its "..". The functions share no state, and each check stops at the first fault.
 */
#include "core/archive/archive_path.h"

namespace orvalis {

namespace {

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Length of the UTF-8 sequence a lead byte starts, 0 for a byte that cannot lead.
int sequenceWidth(unsigned char lead) {
  // C0 and C1 could only start overlong forms and F5 upwards would pass U+10FFFF, so they yield 0,
  // as continuation bytes do.
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

bool isContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// The allowed range of the second byte, which rules out overlong forms,
// surrogates and code points past U+10FFFF.
bool secondByteFits(unsigned char lead, unsigned char second) {
  switch (lead) {
    case 0xE0:
      return second >= 0xA0 && second <= 0xBF;
    case 0xED:
      return second >= 0x80 && second <= 0x9F;
    case 0xF0:
      return second >= 0x90 && second <= 0xBF;
    case 0xF4:
      return second >= 0x80 && second <= 0x8F;
    default:
      return isContinuation(second);
  }
}

QString invalidSequence(int length, qsizetype index) {
  return QStringLiteral("invalid utf-8 sequence of %1 bytes from index %2").arg(length).arg(index);
}

bool isControl(char32_t c) { return c <= 31 || (c >= 127 && c <= 159); }

// Embeddings, overrides and isolates: they let "bidi\u202Egnp.exe" show as
// "bidiexe.png".
bool isBidiControl(char32_t c) { return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069); }

bool isForbidden(char32_t c) {
  switch (c) {
    case '<':
    case '>':
    case ':':
    case '"':
    case '\\':
    case '|':
    case '?':
    case '*':
      return true;
    default:
      return isControl(c) || isBidiControl(c);
  }
}

bool segmentIsSafe(const QString& segment) {
  if (segment.isEmpty() || segment == u"." || segment == u"..") return false;
  // The limit counts UTF-8 bytes, not characters: 60 two-byte letters fill it, while 61 make 122
  // bytes and are refused.
  if (segment.toUtf8().size() > kMaxSegmentBytes) return false;
  const QChar last = segment.back();
  // Windows drops trailing spaces and dots from names, so there "a." and "a" would be one file.
  if (last == u' ' || last == u'.') return false;
  for (const char32_t c : segment.toUcs4()) {
    if (isForbidden(c)) return false;
  }
  return true;
}

}  // namespace

Result<QByteArray> percentDecode(QByteArrayView text) {
  QByteArray out;
  out.reserve(text.size());
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    const char c = text[i];
    // Needs two characters after the "%": "%41" gives 4 * 16 + 1 = 65, an "A", while "%4" at the
    // end is copied. The output is not decoded again, so "%2541" ends as "%41".
    if (c == '%' && n - i >= 3) {
      const int hi = hexValue(text[i + 1]);
      const int lo = hexValue(text[i + 2]);
      if (hi < 0 || lo < 0) return fail(QStringLiteral("invalid digit found in string"));
      out.append(char(hi * 16 + lo));
      i += 2;
    } else {
      out.append(c);
    }
  }
  return out;
}

Result<QString> decodeUtf8(QByteArrayView bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const qsizetype n = bytes.size();
  qsizetype i = 0;
  while (i < n) {
    const unsigned char lead = p[i];
    const int width = sequenceWidth(lead);
    if (width == 1) {
      ++i;
      continue;
    }
    if (width == 0) return fail(invalidSequence(1, i));
    // Each following byte either fits, is missing (incomplete), or is wrong;
    // the error length counts the bytes that did fit.
    for (int k = 1; k < width; ++k) {
      if (i + k >= n) return fail(QStringLiteral("incomplete utf-8 byte sequence from index %1").arg(i));
      const bool fits = k == 1 ? secondByteFits(lead, p[i + k]) : isContinuation(p[i + k]);
      // k is the count of bytes that fitted: E2 82 41 fails at k = 2, which reports 2 bytes from
      // index 0.
      if (!fits) return fail(invalidSequence(k, i));
    }
    i += width;
  }
  // fromUtf8 would put replacement characters in place of bad bytes, so it runs only after the
  // whole input has passed.
  return QString::fromUtf8(bytes);
}

QString quoteSegment(const QString& segment) {
  QString out = QStringLiteral("\"");
  for (const char32_t c : segment.toUcs4()) {
    switch (c) {
      case '"':
        out += QStringLiteral("\\\"");
        break;
      case '\\':
        out += QStringLiteral("\\\\");
        break;
      case '\t':
        out += QStringLiteral("\\t");
        break;
      case '\r':
        out += QStringLiteral("\\r");
        break;
      case '\n':
        out += QStringLiteral("\\n");
        break;
      default:
        // Bidirectional controls are escaped too, so the error reads as the name is stored.
        if (isControl(c) || isBidiControl(c)) {
          out += QStringLiteral("\\u{%1}").arg(uint(c), 0, 16);
        } else {
          out += QString::fromUcs4(&c, 1);
        }
    }
  }
  out += u'"';
  return out;
}

QString unsafeSegmentError(const QString& segment) {
  return QStringLiteral("unsafe path segment: ") + quoteSegment(segment);
}

Result<QStringList> checkArchiveSegments(const QString& path) {
  // Empty parts are kept, so an empty path, a leading or trailing "/" and "a//b" all yield an
  // empty segment, which segmentIsSafe refuses.
  const QStringList segments = path.split(u'/');
  if (segments.size() < 1 || segments.size() > kMaxArchiveSegments) {
    return fail(QStringLiteral("path must have 1 to 6 segments"));
  }
  for (const QString& segment : segments) {
    if (!segmentIsSafe(segment)) return fail(unsafeSegmentError(segment));
  }
  return segments;
}

Result<QString> decodeArchivePath(QByteArrayView header) {
  auto bytes = percentDecode(header);
  if (!bytes) return fail(bytes.error());
  return decodeUtf8(bytes.value());
}

}  // namespace orvalis
