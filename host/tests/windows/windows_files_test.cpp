/*
 * Exercises the file calls beneath the archive on a real disk. Each fixture test gets a new
 * archive folder and a folder outside it holding a file that must stay unchanged. Most tests open
 * a folder below the root by its segments, write a temporary name there, rename it into place and
 * read the result back. The others check what is refused: bad names, links below the root, and
 * files or folders in the way.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include "links.h"
#include "platform/windows/win32/win_files.h"

using namespace orvalis::win;
using orvalis::test::makeLink;
using orvalis::test::scratchFolder;

namespace {

bool exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Adds a test failure if the read fails and then carries on, returning whatever was read.
std::string contents(const std::wstring& path) {
  std::string out;
  EXPECT_EQ(readWholeFile(path, out), kOk);
  return out;
}

// The archive folder, and a folder outside it that links point to.
class WindowsArchiveFiles : public testing::Test {
 protected:
  void SetUp() override {
    root = scratchFolder(L"archive");
    outside = scratchFolder(L"outside");
    // The bait for the link tests: if a write went through a link, this text would change.
    ASSERT_EQ(writeWholeFile(outside + L"\\victim.txt", "keep", false), kOk);
  }
  // Opens the folder and checks the result code in one step, so tests of refusals pass the
  // expected code and ignore the returned pointer.
  std::unique_ptr<Folder> open(const std::vector<std::wstring>& segments, ErrorCode expect = kOk) {
    std::unique_ptr<Folder> folder;
    EXPECT_EQ(openBelow(root, segments, folder), expect);
    return folder;
  }
  std::wstring root, outside;
};

}  // namespace

TEST_F(WindowsArchiveFiles, WritesThroughATemporaryFileAndDigestsWhatIsOnDisk) {
  auto folder = open({L"Ann Lee", L"2026-03-04", L"Recordings"});
  ASSERT_TRUE(folder);
  EXPECT_EQ(folder->path(), root + L"\\Ann Lee\\2026-03-04\\Recordings");
  // Written under the .part name first; the final name appears with the rename, once the data is
  // complete.
  ASSERT_EQ(folder->writeFreshFile(L"10-15-00_7.webm.part", "hello", true), kOk);
  ASSERT_EQ(folder->rename(L"10-15-00_7.webm.part", L"10-15-00_7.webm"), kOk);
  Digest digest;
  ASSERT_EQ(folder->digest(L"10-15-00_7.webm", digest), kOk);
  EXPECT_EQ(digest.size, 5u);
  EXPECT_EQ(digest.sha256, "2cf24dba5fb0a30e26e83b2ac5b9e29e1b161e5c1fa7425e73043362938b9824");
  EXPECT_FALSE(exists(folder->path() + L"\\10-15-00_7.webm.part"));

  // The same path again replaces the file; an old temporary file is written afresh.
  ASSERT_EQ(writeWholeFile(folder->path() + L"\\10-15-00_7.webm.part", "stale and longer", false), kOk);
  // The leftover holds 16 bytes and the new content none, so any bytes kept from the old file
  // would show in the size below.
  ASSERT_EQ(folder->writeFreshFile(L"10-15-00_7.webm.part", "", true), kOk);
  ASSERT_EQ(folder->rename(L"10-15-00_7.webm.part", L"10-15-00_7.webm"), kOk);
  ASSERT_EQ(folder->digest(L"10-15-00_7.webm", digest), kOk);
  EXPECT_EQ(digest.size, 0u);
  EXPECT_EQ(digest.sha256, "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

TEST_F(WindowsArchiveFiles, LargeFilesArriveWhole) {
  // The 17 extra bytes make the length 3145745, so copying in power-of-two blocks ends with a
  // partial one.
  std::string data(3 * 1024 * 1024 + 17, '\0');
  // The first term repeats every 256 bytes; the shift adds 1 every 2048 bytes. Offsets 0 and 256
  // both hold 0, but offset 2048 holds 1, so neighbouring 2048-byte stretches differ and a
  // repeated or swapped one is noticed.
  for (size_t i = 0; i < data.size(); ++i) data[i] = char(i * 31 + (i >> 11));
  auto folder = open({});
  ASSERT_EQ(folder->writeFreshFile(L"big.part", data, true), kOk);
  ASSERT_EQ(folder->rename(L"big.part", L"big"), kOk);
  EXPECT_EQ(contents(root + L"\\big"), data);
  Digest digest;
  ASSERT_EQ(folder->digest(L"big", digest), kOk);
  EXPECT_EQ(digest.size, data.size());
}

TEST_F(WindowsArchiveFiles, ReservedAndUnsafeNamesAreRefusedBeforeAnythingIsMade) {
  for (const std::vector<std::wstring>& segments :
       std::vector<std::vector<std::wstring>>{{L"fresh", L"CON"},
                                              {L"fresh", L"nul.txt"},
                                              {L"fresh", L"COM1"},
                                              {L"fresh", L"dots."},
                                              {L"fresh", L"space "},
                                              {L"fresh", L".."},
                                              {L"fresh", L"a:b"},
                                              {L"fresh", L"a\\b"}}) {
    open(segments, ERROR_INVALID_NAME);
    // The good segment comes first in each path, so its absence shows that all names are checked
    // before the first folder is made.
    EXPECT_FALSE(exists(root + L"\\fresh"));
  }
  auto folder = open({});
  for (const wchar_t* name : {L"AUX", L"lpt1.webm", L"x.", L"x ", L"x:stream"}) {
    EXPECT_EQ(folder->writeFreshFile(name, "data", false), ERROR_INVALID_NAME);
    // No file called "anything" exists, so this code shows that the new name is judged before the
    // old one is looked up.
    EXPECT_EQ(folder->rename(L"anything", name), ERROR_INVALID_NAME);
  }
}

TEST_F(WindowsArchiveFiles, AFolderInTheWayIsNotWrittenOver) {
  ASSERT_EQ(makeFolders(root + L"\\taken\\inner"), kOk);
  auto folder = open({});
  // Any failure will do here; what matters is that the folder and its content survive.
  EXPECT_NE(folder->writeFreshFile(L"taken", "data", false), kOk);
  EXPECT_TRUE(isDirectory(root + L"\\taken\\inner"));
  // A file where a folder is wanted.
  ASSERT_EQ(writeWholeFile(root + L"\\plain", "x", false), kOk);
  // The file sits in the middle of the path, where a folder would have to be opened to go on.
  open({L"plain", L"below"}, ERROR_DIRECTORY);
}

// Places links at the first segment, at the last one and with a missing target, since each could
// be passed by a check that looks at one position or at existing targets alone.
TEST_F(WindowsArchiveFiles, NoLinkBelowTheArchiveFolderIsFollowed) {
  ASSERT_TRUE(makeLink(root + L"\\Ann", outside, true));
  ASSERT_EQ(makeFolders(root + L"\\Bob\\2026"), kOk);
  ASSERT_TRUE(makeLink(root + L"\\Bob\\2026\\Recordings", outside, true));
  ASSERT_TRUE(makeLink(root + L"\\Gone", outside + L"\\missing", true));

  for (const std::vector<std::wstring>& segments :
       std::vector<std::vector<std::wstring>>{{L"Ann"},
                                              {L"Ann", L"2026", L"Recordings"},
                                              {L"Bob", L"2026", L"Recordings"},
                                              {L"Gone"},
                                              {L"Gone", L"deeper"}}) {
    open(segments, linkRefused());
  }
  // Nothing was made through the links.
  EXPECT_FALSE(exists(outside + L"\\2026"));
  // This folder would appear if creating a folder followed the dangling link.
  EXPECT_FALSE(exists(outside + L"\\missing"));
  EXPECT_FALSE(exists(outside + L"\\deeper"));
}

TEST_F(WindowsArchiveFiles, ALinkUnderAFileNameIsLeftAsItIs) {
  auto folder = open({});
  ASSERT_TRUE(makeLink(root + L"\\clip.webm.part", outside + L"\\victim.txt", false));
  // The target is missing on purpose: a write that followed this link would create it outside the
  // archive.
  ASSERT_TRUE(makeLink(root + L"\\dangling.part", outside + L"\\nothing.txt", false));
  EXPECT_EQ(folder->writeFreshFile(L"clip.webm.part", "evil", true), linkRefused());
  EXPECT_EQ(folder->writeFreshFile(L"dangling.part", "evil", true), linkRefused());
  EXPECT_EQ(contents(outside + L"\\victim.txt"), "keep");
  EXPECT_FALSE(exists(outside + L"\\nothing.txt"));

  // Reading back never goes through a link either.
  ASSERT_TRUE(makeLink(root + L"\\read.webm", outside + L"\\victim.txt", false));
  Digest digest;
  // The target is a readable file, so the refusal is due to the link and not to a failed read.
  EXPECT_EQ(folder->digest(L"read.webm", digest), linkRefused());

  // A link at the target is replaced by the rename, not written through.
  ASSERT_TRUE(makeLink(root + L"\\target.webm", outside + L"\\victim.txt", false));
  ASSERT_EQ(folder->writeFreshFile(L"target.webm.part", "new", true), kOk);
  ASSERT_EQ(folder->rename(L"target.webm.part", L"target.webm"), kOk);
  EXPECT_EQ(contents(root + L"\\target.webm"), "new");
  EXPECT_EQ(contents(outside + L"\\victim.txt"), "keep");
}

TEST_F(WindowsArchiveFiles, TheArchiveFolderItselfMayBeALink) {
  const std::wstring chosen = scratchFolder(L"chosen");
  // scratchFolder has already made the folder, and the link needs that name free.
  RemoveDirectoryW(chosen.c_str());
  ASSERT_TRUE(makeLink(chosen, root, true));
  std::unique_ptr<Folder> folder;
  ASSERT_EQ(openBelow(chosen, {}, folder), kOk);
  // Goes one segment further than the call above: the link at the root is followed, and the folder
  // below it is made in the real archive.
  ASSERT_EQ(openBelow(chosen, {L"Ann"}, folder), kOk);
  ASSERT_EQ(folder->writeFreshFile(L"f", "via the chosen link", true), kOk);
  // Read by the real path, which proves where the data landed.
  EXPECT_EQ(contents(root + L"\\Ann\\f"), "via the chosen link");
}

TEST_F(WindowsArchiveFiles, OpenFoldersCannotBeMovedAway) {
  auto folder = open({L"held", L"inner"});
  ASSERT_TRUE(folder);
  // The object keeps the folders open, which blocks moving the outer one and removing the inner
  // one. A folder checked on opening therefore cannot be swapped for a link while it is in use.
  EXPECT_FALSE(MoveFileExW((root + L"\\held").c_str(), (root + L"\\moved").c_str(), 0));
  EXPECT_FALSE(RemoveDirectoryW((root + L"\\held\\inner").c_str()));
  // Releases the folders; the same move then works, so the refusal above came from holding them
  // open.
  folder.reset();
  EXPECT_TRUE(MoveFileExW((root + L"\\held").c_str(), (root + L"\\moved").c_str(), 0));
}

TEST_F(WindowsArchiveFiles, WholePathCalls) {
  const std::wstring deep = root + L"\\a\\b\\c";
  ASSERT_EQ(makeFolders(deep), kOk);
  EXPECT_EQ(makeFolders(deep), kOk);  // already there
  EXPECT_TRUE(isDirectory(deep));
  ASSERT_EQ(writeWholeFile(deep + L"\\settings.json", "{}", true), kOk);
  // A file stands where a parent folder would be needed.
  EXPECT_NE(makeFolders(deep + L"\\settings.json\\x"), kOk);
  ASSERT_EQ(writeWholeFile(deep + L"\\next.json", "{\n  \"folder\": null\n}", true), kOk);
  // The target already exists, so this also checks that renaming replaces a file.
  ASSERT_EQ(renameFile(deep + L"\\next.json", deep + L"\\settings.json"), kOk);
  EXPECT_EQ(contents(deep + L"\\settings.json"), "{\n  \"folder\": null\n}");
  ASSERT_EQ(removeFile(deep + L"\\settings.json"), kOk);
  std::string out;
  EXPECT_EQ(readWholeFile(deep + L"\\settings.json", out), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(removeFile(deep + L"\\settings.json"), ERROR_FILE_NOT_FOUND);
}

TEST_F(WindowsArchiveFiles, FreeSpaceOfTheVolume) {
  // Starts at 0, so the check below passes only if the call filled it in.
  std::uint64_t free = 0;
  ASSERT_EQ(freeBytes(root, free), kOk);
  EXPECT_GT(free, 0u);
  EXPECT_NE(freeBytes(root + L"\\missing\\folder", free), kOk);
}
