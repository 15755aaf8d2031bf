// Windows side of the archive store: the file calls and system queries of
// win32/ behind the core's interfaces, and the toolkit's folder picker.

#include "platform/windows/archive_platform_windows.h"

#include <QPointer>
#include <vector>

#include "core/app_identity.h"
#include "platform/qt/folder_picker.h"
#include "platform/windows/win32/win_files.h"
#include "platform/windows/win32/win_names.h"
#include "platform/windows/win32/win_system.h"

namespace orvalis {

namespace {

std::wstring wide(const QString& text) { return text.toStdWString(); }
QString fromWide(const std::wstring& text) { return QString::fromStdWString(text); }
// Only the error's text survives this step; callers above see no numeric code.
Status statusOf(win::ErrorCode error) {
  if (error == win::kOk) return okStatus();
  return fail(QString::fromStdString(win::errorText(error)));
}

// Adapts one win::Folder, which it owns, to the core's folder interface: names are widened on the
// way in, and error codes become a Status on the way out.
class WindowsFolderHandle final : public ArchiveFolderHandle {
 public:
  explicit WindowsFolderHandle(std::unique_ptr<win::Folder> folder) : folder_(std::move(folder)) {}

  // The data goes down as pointer and length without a copy, so zero bytes inside it are kept. The
  // view has to stay valid until the call returns.
  Status writeFreshFile(const QString& name, QByteArrayView data, bool flush) override {
    return statusOf(
        folder_->writeFreshFile(wide(name), std::string_view(data.data(), size_t(data.size())), flush));
  }
  Status rename(const QString& from, const QString& to) override {
    return statusOf(folder_->rename(wide(from), wide(to)));
  }
  Status remove(const QString& name) override { return statusOf(folder_->remove(wide(name))); }
  // The rename was written through (MOVEFILE_WRITE_THROUGH): nothing is left to force.
  Status flush() override { return okStatus(); }
  Result<FileDigest> digest(const QString& name) override {
    win::Digest digest;
    // statusOf(error) surely holds an error inside this branch, because kOk was ruled out first;
    // error() may therefore be asked for. The other Result methods here follow the same pattern.
    if (const win::ErrorCode error = folder_->digest(wide(name), digest); error != win::kOk)
      return fail(statusOf(error).error());
    return FileDigest{qint64(digest.size), QString::fromStdString(digest.sha256)};
  }

 private:
  std::unique_ptr<win::Folder> folder_;
};

// Has no fields, which is why one shared instance can serve every caller; what state there is
// lives in the folder handles it gives out.
class WindowsArchiveFiles final : public ArchiveFiles {
 public:
  Result<std::unique_ptr<ArchiveFolderHandle>> openBelow(const QString& root,
                                                         const QStringList& segments) override {
    // The segments stay separate, in order from the root down, instead of being joined into one
    // path, so win::openBelow receives each name by itself.
    std::vector<std::wstring> names;
    for (const QString& segment : segments) names.push_back(wide(segment));
    std::unique_ptr<win::Folder> folder;
    if (const win::ErrorCode error = win::openBelow(wide(root), names, folder); error != win::kOk)
      return fail(statusOf(error).error());
    return std::unique_ptr<ArchiveFolderHandle>(std::make_unique<WindowsFolderHandle>(std::move(folder)));
  }
  bool isFullFolderPath(const QString& folder) const override { return win::isFullFolderPath(wide(folder)); }
  bool reservesName(const QString& segment) const override { return win::isReservedName(wide(segment)); }
  // statusOf turns kNameMissing into exactly this text. A caller that holds only an error string
  // can thus recognise a missing name by comparing the two, so both must keep coming from
  // win::errorText.
  QString missingNameError() const override {
    return QString::fromStdString(win::errorText(win::kNameMissing));
  }
  bool isDirectory(const QString& path) override { return win::isDirectory(wide(path)); }
  Status makeFolders(const QString& path) override { return statusOf(win::makeFolders(wide(path))); }
  Status writeWholeFile(const QString& path, QByteArrayView data, bool flush) override {
    return statusOf(
        win::writeWholeFile(wide(path), std::string_view(data.data(), size_t(data.size())), flush));
  }
  Status renameFile(const QString& from, const QString& to) override {
    return statusOf(win::renameFile(wide(from), wide(to)));
  }
  // A rename is written through; a folder's entries need no flush of their own.
  Status flushFolder(const QString&) override { return okStatus(); }
  Status removeFile(const QString& path) override { return statusOf(win::removeFile(wide(path))); }
  Result<QByteArray> readWholeFile(const QString& path) override {
    std::string bytes;
    if (const win::ErrorCode error = win::readWholeFile(wide(path), bytes); error != win::kOk)
      return fail(statusOf(error).error());
    // The explicit length matters: building from the pointer alone would cut the content at its
    // first zero byte.
    return QByteArray(bytes.data(), qsizetype(bytes.size()));
  }
};

// Answers the system queries and owns nothing but a watched pointer to the dialog's parent. File
// work goes to the shared object behind files().
class WindowsArchivePlatform final : public ArchivePlatform {
 public:
  explicit WindowsArchivePlatform(QWidget* dialogParent) : dialogParent_(dialogParent) {}

  // Only works out the path, the roaming folder with the application identifier below it; nothing
  // is created here.
  Result<QString> dataFolder() const override {
    std::wstring roaming;
    if (const win::ErrorCode error = win::roamingAppData(roaming); error != win::kOk)
      return fail(statusOf(error).error());
    return joinPath(fromWide(roaming), identity::kAppId);
  }
  Result<quint64> freeSpace(const QString& folder) const override {
    // Read only after a kOk result, so the initial 0 is not reported as free space when the query
    // fails.
    std::uint64_t bytes = 0;
    if (const win::ErrorCode error = win::freeBytes(wide(folder), bytes); error != win::kOk)
      return fail(statusOf(error).error());
    return quint64(bytes);
  }
  QString deviceName() const override { return fromWide(win::deviceName()); }
  // The same object for every platform instance; the reference stays valid after this platform is
  // destroyed.
  ArchiveFiles& files() const override { return windowsArchiveFiles(); }
  // Returns at once, and `done` runs later from the event loop. If the parent widget has gone by
  // now, data() is null and the picker opens without a parent.
  void chooseFolder(const QString& title, std::function<void(std::optional<QString>)> done) override {
    // The toolkit's picker is the system's own dialog on Windows; its paths
    // come with "/", which Windows takes as well as "\".
    pickFolder(dialogParent_.data(), title, std::move(done));
  }

 private:
  // Clears itself when the widget is destroyed, so the platform may outlive the window.
  QPointer<QWidget> dialogParent_;
};

}  // namespace

// Built on the first call, which C++ makes safe even when threads race for it, and kept until the
// program ends. Callers must not delete it.
ArchiveFiles& windowsArchiveFiles() {
  static WindowsArchiveFiles files;
  return files;
}

std::unique_ptr<ArchivePlatform> createArchivePlatform(QWidget* dialogParent) {
  return std::make_unique<WindowsArchivePlatform>(dialogParent);
}

}  // namespace orvalis
