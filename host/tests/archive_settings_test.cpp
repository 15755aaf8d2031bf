/*
 * Checks how the chosen archive folder is saved as JSON, read back and made current again. The
 * first tests encode and decode bytes in memory. The RestoreFolder tests go through archive.json
 * in a temporary data folder: writeSettings or a raw write puts the file there, then
 * restoreArchiveFolder reads it and sets the folder in ArchiveState only if the text is readable
 * and names an existing folder.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "archive_test_platform.h"
#include "core/archive/archive_commands.h"
#include "core/archive/archive_settings.h"

namespace orvalis {
namespace {

using testing::ScriptedArchivePlatform;

TEST(SettingsFile, WritesTheIndentedForm) {
  EXPECT_EQ(encodeSettings({}), QByteArray("{\n  \"folder\": null\n}"));
  EXPECT_EQ(encodeSettings({QStringLiteral("/home/ada/Archive")}),
            QByteArray("{\n  \"folder\": \"/home/ada/Archive\"\n}"));
  // The accented letter stays as plain UTF-8, while the quote, backslash, newline and control
  // character are escaped.
  EXPECT_EQ(encodeSettings({QString::fromUtf8("/m\xC3\xA9\"d\\ia\n\x01")}),
            QByteArray("{\n  \"folder\": \"/m\xC3\xA9\\\"d\\\\ia\\n\\u0001\"\n}"));
}

TEST(SettingsFile, RoundTrips) {
  for (const QString& folder : {QStringLiteral("/a b/c"), QString::fromUtf8("/\xF0\x9F\x98\x80/\t\"x\"\\"),
                                QStringLiteral("C:\\Users\\ada")}) {
    const auto back = decodeSettings(encodeSettings({folder}));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->folder, folder);
  }
  const auto none = decodeSettings(encodeSettings({}));
  ASSERT_TRUE(none.has_value());
  EXPECT_FALSE(none->folder.has_value());
}

TEST(SettingsFile, ReadingRules) {
  struct Case {
    const char* text;
    // False means the whole text is refused and decodeSettings gives nullopt. Readable text
    // without a folder gives settings whose folder is empty.
    bool readable;
    const char* folder;  // null for none
  };
  const Case cases[] = {
      {"{\"folder\":\"/x\"}", true, "/x"},
      {"  {\"folder\": \"/x\", \"theme\": 3, \"nested\": {\"folder\": 1}}\n\t\r\n ", true, "/x"},
      {"{}", true, nullptr},
      {"{\"other\": [\"folder\", {\"folder\": 2}]}", true, nullptr},
      {"{\"folder\": null}", true, nullptr},
      {"{\"fo\\u006cder\": \"/esc\"}", true, "/esc"},
      {"{\"folder\": \"/x\", \"folder\": \"/y\"}", false, nullptr},
      {"{\"folder\": null, \"fol\\u0064er\": \"/y\"}", false, nullptr},
      {"{\"folder\": \"/x\"} x", false, nullptr},
      {"{\"folder\": \"/x\"}{}", false, nullptr},
      {"{\"folder\": 3}", false, nullptr},
      {"{\"folder\": [\"/x\"]}", false, nullptr},
      {"[\"/x\"]", false, nullptr},
      {"\"/x\"", false, nullptr},
      {"", false, nullptr},
      {"{\"folder\": \"/x\"", false, nullptr},
      {"{\"folder\": \"/\xFF\"}", false, nullptr},
  };
  for (const Case& c : cases) {
    const auto read = decodeSettings(QByteArray(c.text));
    ASSERT_EQ(read.has_value(), c.readable) << c.text;
    if (!read) continue;
    if (c.folder) {
      EXPECT_EQ(read->folder, QString::fromUtf8(c.folder)) << c.text;
    } else {
      EXPECT_FALSE(read->folder.has_value()) << c.text;
    }
  }
}

class RestoreFolder : public ::testing::Test {
 protected:
  // The folders a/b do not exist yet, so the code under test has to create the whole chain.
  RestoreFolder() : platform(temp.filePath(QStringLiteral("a/b/com.kendrow.screenmonitor"))) {}
  // ASSERT_TRUE returns from this helper only, which is why it must be void. The file is flushed
  // and closed when f goes out of scope, before the caller restores from it.
  void writeFile(const QByteArray& text) {
    QDir().mkpath(platform.dataFolder_);
    QFile f(platform.dataFolder_ + QStringLiteral("/archive.json"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
  }
  // Must stay above platform: members are built in this order, and the constructor asks temp for
  // the path.
  QTemporaryDir temp;
  ScriptedArchivePlatform platform;
  ArchiveState state;
};

TEST_F(RestoreFolder, AnExistingFolderBecomesCurrent) {
  // The data folder does not exist at this point, so writeSettings has to make it.
  ASSERT_TRUE(writeSettings(platform, {temp.path()}).ok());
  restoreArchiveFolder(state, platform);
  EXPECT_EQ(state.folder().value(), temp.path());
}

TEST_F(RestoreFolder, EveryOtherCaseLeavesItEmpty) {
  restoreArchiveFolder(state, platform);  // no file; the data folder gets made
  EXPECT_FALSE(state.hasFolder());
  EXPECT_TRUE(QFileInfo(platform.dataFolder_).isDir());
  // The last text names a folder that does exist, so only the trailing word can be the reason it
  // is refused.
  for (const QByteArray& text : {QByteArray("{\"folder\": null}"), QByteArray("not json"),
                                 QByteArray("{\"folder\": \"") + temp.path().toUtf8() + "/gone\"}",
                                 QByteArray("{\"folder\": \"") + temp.path().toUtf8() + "\"} trailing"}) {
    writeFile(text);
    restoreArchiveFolder(state, platform);
    EXPECT_FALSE(state.hasFolder()) << text.constData();
  }
  // A file where the folder should be is not a folder.
  writeFile(QByteArray("{\"folder\": \"") + platform.dataFolder_.toUtf8() + "/archive.json\"}");
  restoreArchiveFolder(state, platform);
  EXPECT_FALSE(state.hasFolder());
}

TEST_F(RestoreFolder, WritingReplacesTheWholeFileAndLeavesNoTemporary) {
  // The 500 blanks make the old file longer than the new text, so writing over it without cutting
  // it would leave a tail behind.
  writeFile(QByteArray(500, ' ') + "{\"folder\": \"/long/old/value\", \"extra\": true}");
  ASSERT_TRUE(writeSettings(platform, {QStringLiteral("/n")}).ok());
  QFile f(platform.dataFolder_ + QStringLiteral("/archive.json"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("{\n  \"folder\": \"/n\"\n}"));
  // QDir::Hidden also lists names that start with a dot, so a leftover temporary file with such a
  // name would show up.
  EXPECT_EQ(QDir(platform.dataFolder_).entryList(QDir::Files | QDir::Hidden), QStringList{"archive.json"});
}

}  // namespace
}  // namespace orvalis
