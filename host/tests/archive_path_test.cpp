/*
 * Runs the archive path functions against literal inputs: first percent decoding, then the rules
 * for path segments, then the quoting used in error texts. Each table row holds an input and
 * either the accepted result or the exact error text, and one parameterised test body per table
 * picks its branch from which of the two is given. Separate tests cover what the tables leave out:
 * byte lengths, which bad segment is reported, and a JSON file of names from the test data folder.
 * The tests share only the constant and helper that build expected errors.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <ostream>

#include "core/archive/archive_path.h"

namespace orvalis {
namespace {

struct DecodeCase {
  // Read up to the first zero byte when it becomes a QByteArray, so a row cannot hold a raw zero
  // byte in the middle.
  const char* header;
  const char* decoded;  // null when it must fail
  // Exact text expected from error(). It is read only when decoded is null, so rows that succeed
  // leave it null.
  const char* error;
};

// Test names show the input, percent-encoded so that any byte is safe in them.
void PrintTo(const DecodeCase& c, std::ostream* os) {
  *os << QByteArray(c.header).toPercentEncoding().constData();
}

class PercentDecode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(PercentDecode, MatchesTheRules) {
  const DecodeCase& c = GetParam();
  const auto result = decodeArchivePath(QByteArray(c.header));
  // The null pointer is the switch here, so a row expecting an empty result would need "" and not
  // nullptr.
  if (c.decoded) {
    // ASSERT leaves the test on failure, so value() is read only from a successful result.
    ASSERT_TRUE(result.ok()) << result.error().toStdString();
    EXPECT_EQ(result.value(), QString::fromUtf8(c.decoded));
  } else {
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error(), QString::fromUtf8(c.error));
  }
}

// A "%" with two characters after it takes both as its digits, so "%%41" tries "%4" and fails.
// Indexes in the UTF-8 errors count decoded bytes, not header characters: "x%E2%82z" becomes 78 E2
// 82 7A, where E2 82 starts a three-byte sequence that z breaks, giving 2 bytes from index 1. If
// the input ends inside a sequence, as in "hello%E2%82", the error says incomplete and gives only
// the start, 5.
INSTANTIATE_TEST_SUITE_P(
    Table, PercentDecode,
    ::testing::Values(DecodeCase{"Ada%20Lovelace/2024-05-01/a.mp4", "Ada Lovelace/2024-05-01/a.mp4", nullptr},
                      DecodeCase{"%41%6a%6A", "Ajj", nullptr},  // either letter case
                      DecodeCase{"%C3%A9t%C3%A9", "\xC3\xA9t\xC3\xA9", nullptr},
                      DecodeCase{"%2F", "/", nullptr},      // decoded before splitting
                      DecodeCase{"100%", "100%", nullptr},  // short "%" is copied
                      DecodeCase{"a%4", "a%4", nullptr}, DecodeCase{"%", "%", nullptr},
                      DecodeCase{"%%41", nullptr, "invalid digit found in string"},
                      DecodeCase{"a%zz", nullptr, "invalid digit found in string"},
                      DecodeCase{"%4g", nullptr, "invalid digit found in string"},
                      DecodeCase{"%+a", nullptr, "invalid digit found in string"},
                      DecodeCase{"%-1", nullptr, "invalid digit found in string"},
                      DecodeCase{"%2 x", nullptr, "invalid digit found in string"},
                      // invalid UTF-8 after decoding: the length that fitted, the start index
                      DecodeCase{"abc%FF", nullptr, "invalid utf-8 sequence of 1 bytes from index 3"},
                      DecodeCase{"abc%80d", nullptr, "invalid utf-8 sequence of 1 bytes from index 3"},
                      DecodeCase{"%C0%80", nullptr, "invalid utf-8 sequence of 1 bytes from index 0"},
                      DecodeCase{"%E0%80%80", nullptr, "invalid utf-8 sequence of 1 bytes from index 0"},
                      DecodeCase{"%ED%A0%80", nullptr, "invalid utf-8 sequence of 1 bytes from index 0"},
                      DecodeCase{"%F4%90%80%80", nullptr, "invalid utf-8 sequence of 1 bytes from index 0"},
                      DecodeCase{"x%E2%82z", nullptr, "invalid utf-8 sequence of 2 bytes from index 1"},
                      DecodeCase{"%F0%9F%98z", nullptr, "invalid utf-8 sequence of 3 bytes from index 0"},
                      DecodeCase{"hello%E2%82", nullptr, "incomplete utf-8 byte sequence from index 5"},
                      DecodeCase{"hello%F0", nullptr, "incomplete utf-8 byte sequence from index 5"},
                      DecodeCase{"%F0%9F%98%80", "\xF0\x9F\x98\x80", nullptr}));

struct SegmentCase {
  QString path;
  QString error;  // empty when accepted
};

void PrintTo(const SegmentCase& c, std::ostream* os) {
  *os << c.path.toUtf8().toPercentEncoding().constData();
}

class SegmentRules : public ::testing::TestWithParam<SegmentCase> {};

TEST_P(SegmentRules, AcceptOrNameTheSegment) {
  const SegmentCase& c = GetParam();
  const auto result = checkArchiveSegments(c.path);
  if (c.error.isEmpty()) {
    ASSERT_TRUE(result.ok()) << result.error().toStdString();
    // Joining must give back the path, which shows that the segments come in order and unaltered,
    // leading blanks included.
    EXPECT_EQ(result.value().join(u'/'), c.path);
  } else {
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error(), c.error);
  }
}

// Takes the segment already quoted and escaped, so the expected text is spelled out in the table
// and does not depend on quoteSegment.
QString unsafe(const char* quoted) {
  return QStringLiteral("unsafe path segment: ") + QString::fromUtf8(quoted);
}

// Expected for seven segments. An empty path does not get this text, because it counts as one
// empty segment and fails on that instead.
const QString kSegments = QStringLiteral("path must have 1 to 6 segments");

INSTANTIATE_TEST_SUITE_P(
    Table, SegmentRules,
    ::testing::Values(
        SegmentCase{"a.mp4", {}}, SegmentCase{"1/2/3/4/5/6", {}}, SegmentCase{"1/2/3/4/5/6/7", kSegments},
        SegmentCase{"", unsafe("\"\"")}, SegmentCase{"a//b", unsafe("\"\"")},
        SegmentCase{"/a", unsafe("\"\"")}, SegmentCase{"a/", unsafe("\"\"")},
        SegmentCase{"a/./b", unsafe("\".\"")}, SegmentCase{"a/../b", unsafe("\"..\"")},
        SegmentCase{"..", unsafe("\"..\"")}, SegmentCase{"a/name.", unsafe("\"name.\"")},
        SegmentCase{"a/name ", unsafe("\"name \"")},
        SegmentCase{" lead/.hidden/x", {}},  // only the last character matters
        SegmentCase{"CON/NUL/aux.txt", {}},  // device names are allowed
        SegmentCase{"a<b", unsafe("\"a<b\"")}, SegmentCase{"a>b", unsafe("\"a>b\"")},
        SegmentCase{"C:", unsafe("\"C:\"")}, SegmentCase{"a\"b", unsafe("\"a\\\"b\"")},
        SegmentCase{"a\\b", unsafe("\"a\\\\b\"")}, SegmentCase{"a|b", unsafe("\"a|b\"")},
        SegmentCase{"a?", unsafe("\"a?\"")}, SegmentCase{"*", unsafe("\"*\"")},
        SegmentCase{QStringLiteral("a\tb"), unsafe("\"a\\tb\"")},
        SegmentCase{QStringLiteral("a\rb\nc"), unsafe("\"a\\rb\\nc\"")},
        SegmentCase{QString(QChar(0)), unsafe("\"\\u{0}\"")},
        SegmentCase{QStringLiteral("x\x1f"), unsafe("\"x\\u{1f}\"")},
        SegmentCase{QStringLiteral("x\x7f"), unsafe("\"x\\u{7f}\"")},
        SegmentCase{QString::fromUtf8("x\xC2\x80"), unsafe("\"x\\u{80}\"")},
        SegmentCase{QString::fromUtf8("x\xC2\x9F"), unsafe("\"x\\u{9f}\"")},
        SegmentCase{QString::fromUtf8("caf\xC3\xA9 \xC2\xA0y"), {}},  // U+00A0 is past the range
        SegmentCase{QString::fromUtf8("\xF0\x9F\x98\x80 ok"), {}},
        // Bidirectional embeddings, overrides and isolates, at both ends of each range.
        SegmentCase{QString::fromUtf8("bidi\xE2\x80\xAEgnp.exe"), unsafe("\"bidi\\u{202e}gnp.exe\"")},
        SegmentCase{QString::fromUtf8("a/\xE2\x80\xAAx"), unsafe("\"\\u{202a}x\"")},
        SegmentCase{QString::fromUtf8("\xE2\x81\xA6x/b"), unsafe("\"\\u{2066}x\"")},
        SegmentCase{QString::fromUtf8("x\xE2\x81\xA9y"), unsafe("\"x\\u{2069}y\"")},
        // Neighbours of the ranges stay allowed.
        SegmentCase{QString::fromUtf8("x\xE2\x80\xA9y\xE2\x80\xAF\xE2\x81\xA5\xE2\x81\xAA"), {}}));

TEST(SegmentRules, LengthIsCountedInUtf8Bytes) {
  // A segment of exactly 120 bytes passes and 121 fails, so the limit itself is allowed.
  const QString ascii120(120, u'a');
  EXPECT_TRUE(checkArchiveSegments(ascii120).ok());
  const auto tooLong = checkArchiveSegments(ascii120 + u'a');
  ASSERT_FALSE(tooLong.ok());
  // The error carries the whole segment, however long, and does not shorten it.
  EXPECT_EQ(tooLong.error(), QStringLiteral("unsafe path segment: \"%1\"").arg(ascii120 + u'a'));

  const QString e = QString::fromUtf8("\xC3\xA9");  // 2 bytes, 1 character
  // Sixty two-byte letters fill the 120 bytes exactly, and one more "a" makes 121. The last check
  // has thirty four-byte characters, also 120 bytes but only 60 UTF-16 units, so a count by
  // QString::size() would wrongly accept the extra "a".
  EXPECT_TRUE(checkArchiveSegments(e.repeated(60)).ok());
  EXPECT_FALSE(checkArchiveSegments(e.repeated(60) + u'a').ok());
  EXPECT_FALSE(checkArchiveSegments(QString::fromUtf8("\xF0\x9F\x98\x80").repeated(30) + u'a').ok());
}

TEST(SegmentRules, TheFirstBadSegmentIsNamed) {
  // Both "a:b" and ".." break the rules, and the one further left must be named.
  EXPECT_EQ(checkArchiveSegments(QStringLiteral("ok/a:b/..")).error(), unsafe("\"a:b\""));
  // Too many segments is reported before any segment is looked at.
  EXPECT_EQ(checkArchiveSegments(QStringLiteral("../2/3/4/5/6/7")).error(), kSegments);
}

// The console makes employee folders and file names safe with its own rule; these cases are shared
// with its tests, and every name it produces must pass the rules above.
TEST(SegmentRules, TheConsolesSafeNamesAreAccepted) {
  // ORVALIS_TEST_DATA has to expand to a string literal, because it is joined with the file name
  // at compile time.
  QFile file(QStringLiteral(ORVALIS_TEST_DATA "/archive_safe_names.json"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
  const QJsonArray cases = QJsonDocument::fromJson(file.readAll()).array();
  // Malformed JSON, or a root that is not an array, ends up as an empty array. Without this check
  // the loop would then pass having tested nothing.
  ASSERT_FALSE(cases.isEmpty());
  for (const auto& entry : cases) {
    const QJsonObject c = entry.toObject();
    const std::string name = c[QStringLiteral("case")].toString().toStdString();
    // A missing "safe" key reads as an empty string, which the rules refuse, so a misspelt key
    // fails the test.
    const auto safe = checkArchiveSegments(c[QStringLiteral("safe")].toString());
    EXPECT_TRUE(safe.ok()) << name << ": " << safe.error().toStdString();
    // The raw input is checked too: inputRefused records whether it breaks the rules before the
    // console changes it. A missing key reads as false, meaning accepted.
    EXPECT_EQ(!checkArchiveSegments(c[QStringLiteral("input")].toString()).ok(),
              c[QStringLiteral("inputRefused")].toBool())
        << name;
  }
}

TEST(QuoteSegment, EscapesLikeTheErrorText) {
  // The g after \x01 ends the hex escape, since g is not a hex digit. A letter from a to f there
  // would become part of the number.
  EXPECT_EQ(quoteSegment(QStringLiteral("a\"b\\c\td\re\nf\x01g")),
            QStringLiteral("\"a\\\"b\\\\c\\td\\re\\nf\\u{1}g\""));
  // U+0085 is a control character and gets escaped, while the euro sign beside it is printable and
  // stays as it is.
  EXPECT_EQ(quoteSegment(QString::fromUtf8("\xC2\x85\xE2\x82\xAC")),
            QString::fromUtf8("\"\\u{85}\xE2\x82\xAC\""));
}

}  // namespace
}  // namespace orvalis
