#include "platform/linux/archive_files_linux.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QFile>
#include <atomic>
#include <cerrno>

namespace orvalis {

namespace {

// A path with a NUL in it would be cut short by the system calls; refuse it
// instead of touching some other file.
bool encodePath(const QString& path, QByteArray& out) {
  if (path.contains(QChar(u'\0'))) {
    errno = EINVAL;
    return false;
  }
  out = QFile::encodeName(path);
  return true;
}

Status lastError() { return fail(systemErrorText(errno)); }
Status errorOf(int error) { return fail(systemErrorText(error)); }

class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  Fd(Fd&& other) noexcept : fd_(other.release()) {}
  Fd& operator=(Fd&& other) noexcept {
    if (this != &other) {
      reset();
      fd_ = other.release();
    }
    return *this;
  }
  ~Fd() { reset(); }
  int get() const { return fd_; }
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }
  void reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  // Closes now so that a late write error is reported.
  bool close() { return ::close(release()) == 0; }

 private:
  int fd_;
};

template <typename Call>
int retrying(Call call) {
  int fd;
  do {
    fd = call();
  } while (fd < 0 && errno == EINTR);
  return fd;
}

int openRetrying(const QByteArray& path, int flags, mode_t mode = 0) {
  return retrying([&] { return ::open(path.constData(), flags | O_CLOEXEC, mode); });
}

Status writeAll(int fd, QByteArrayView data) {
  const char* at = data.data();
  qsizetype left = data.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, at, size_t(left));
    if (n < 0) {
      if (errno == EINTR) continue;
      return lastError();
    }
    at += n;
    left -= n;
  }
  return okStatus();
}

constexpr qsizetype kReadChunk = qsizetype(1) << 20;

Result<FileDigest> digestFd(int fd) {
  // Read in chunks: the whole file passes through the digest without a second
  // copy of it in memory.
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
  if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) != 1) return fail(systemErrorText(ENOMEM));
  std::unique_ptr<char[]> buffer(new char[kReadChunk]);
  qint64 size = 0;
  for (;;) {
    const ssize_t n = ::read(fd, buffer.get(), size_t(kReadChunk));
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(systemErrorText(errno));
    }
    if (n == 0) break;
    EVP_DigestUpdate(ctx.get(), buffer.get(), size_t(n));
    size += n;
  }
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_DigestFinal_ex(ctx.get(), digest, &length);
  return FileDigest{size,
                    QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(digest), length).toHex())};
}

// A single name below an open folder: no separators, no NUL, not "." or "..",
// so that the *at calls below cannot leave the folder through the name itself.
bool plainName(const QString& name, QByteArray& out) {
  if (name.isEmpty() || name == u"." || name == u".." || name.contains(u'/') || !encodePath(name, out)) {
    errno = EINVAL;
    return false;
  }
  return true;
}

bool isLinkAt(int dirFd, const QByteArray& name) {
  struct stat st {};
  return ::fstatat(dirFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode);
}

class LinuxFolderHandle final : public ArchiveFolderHandle {
 public:
  explicit LinuxFolderHandle(Fd fd) : fd_(std::move(fd)) {}

  Status writeFreshFile(const QString& name, QByteArrayView data, bool flush) override {
    QByteArray n;
    if (!plainName(name, n)) return lastError();
    // Never open through what is there: a regular file is removed and the
    // name created anew (O_EXCL), anything else refuses the write untouched.
    struct stat st {};
    if (::fstatat(fd_.get(), n.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
      if (S_ISLNK(st.st_mode)) return errorOf(ELOOP);
      if (S_ISDIR(st.st_mode)) return errorOf(EISDIR);
      if (!S_ISREG(st.st_mode)) return errorOf(EEXIST);
      if (::unlinkat(fd_.get(), n.constData(), 0) != 0 && errno != ENOENT) return lastError();
    } else if (errno != ENOENT) {
      return lastError();
    }
    Fd file(retrying([&] {
      return ::openat(fd_.get(), n.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    }));
    if (file.get() < 0) return errno == EEXIST && isLinkAt(fd_.get(), n) ? errorOf(ELOOP) : lastError();
    // From here the name is the file this call created: a failure (a full disk) removes it, so no
    // partial file stays behind.
    auto dropped = [&](Status failure) {
      (void)::unlinkat(fd_.get(), n.constData(), 0);
      return failure;
    };
    if (auto written = writeAll(file.get(), data); !written) return dropped(written);
    if (flush && ::fsync(file.get()) != 0) return dropped(lastError());
    if (!file.close()) return dropped(lastError());
    return okStatus();
  }

  Status rename(const QString& from, const QString& to) override {
    QByteArray f, t;
    if (!plainName(from, f) || !plainName(to, t)) return lastError();
    // renameat replaces a link at `to` itself, never what it points to.
    if (::renameat(fd_.get(), f.constData(), fd_.get(), t.constData()) != 0) return lastError();
    return okStatus();
  }

  Status remove(const QString& name) override {
    QByteArray n;
    if (!plainName(name, n)) return lastError();
    if (::unlinkat(fd_.get(), n.constData(), 0) != 0) return lastError();
    return okStatus();
  }

  Status flush() override {
    if (::fsync(fd_.get()) != 0) return lastError();
    return okStatus();
  }

  Result<FileDigest> digest(const QString& name) override {
    QByteArray n;
    if (!plainName(name, n)) return fail(systemErrorText(errno));
    Fd file(retrying([&] { return ::openat(fd_.get(), n.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC); }));
    if (file.get() < 0) return fail(systemErrorText(errno));
    return digestFd(file.get());
  }

 private:
  Fd fd_;
};

// Whether openat2 answered ENOSYS once: then the walk serves from then on.
std::atomic<bool> openat2Missing{false};

class LinuxArchiveFiles final : public ArchiveFiles {
 public:
  explicit LinuxArchiveFiles(BelowResolution resolution) : resolution_(resolution) {}

  Result<std::unique_ptr<ArchiveFolderHandle>> openBelow(const QString& root,
                                                         const QStringList& segments) override {
    QByteArray r;
    if (!encodePath(root, r)) return fail(systemErrorText(errno));
    // The archive folder itself is opened as named, links and all.
    Fd dir(openRetrying(r, O_RDONLY | O_DIRECTORY));
    if (dir.get() < 0) return fail(systemErrorText(errno));
    for (const QString& segment : segments) {
      QByteArray n;
      if (!plainName(segment, n)) return fail(systemErrorText(errno));
      // Opened before anything is made, so a link on the way refuses the
      // write with nothing created; mkdirat never follows a link at the name.
      Fd next(openChild(dir.get(), n));
      if (next.get() < 0 && errno == ENOENT) {
        if (::mkdirat(dir.get(), n.constData(), 0777) != 0 && errno != EEXIST)
          return fail(systemErrorText(errno));
        next = Fd(openChild(dir.get(), n));
      }
      if (next.get() < 0) return fail(systemErrorText(errno));
      dir = std::move(next);
    }
    return std::unique_ptr<ArchiveFolderHandle>(std::make_unique<LinuxFolderHandle>(std::move(dir)));
  }

  bool isDirectory(const QString& path) override {
    QByteArray p;
    struct stat st {};
    return encodePath(path, p) && ::stat(p.constData(), &st) == 0 && S_ISDIR(st.st_mode);
  }

  Status makeFolders(const QString& path) override {
    QByteArray p;
    if (!encodePath(path, p)) return lastError();
    if (p.isEmpty()) return errorOf(ENOENT);
    if (::mkdir(p.constData(), 0777) == 0) return okStatus();
    const int error = errno;
    if (error == EEXIST) return isDirectory(path) ? okStatus() : errorOf(error);
    if (error != ENOENT) return errorOf(error);
    const QString parent = parentFolder(path);
    if (parent == path || parent == u".") return errorOf(error);
    if (auto made = makeFolders(parent); !made) return made;
    // Another process may have made it in the meantime; that is fine too.
    if (::mkdir(p.constData(), 0777) == 0 || (errno == EEXIST && isDirectory(path))) return okStatus();
    return lastError();
  }

  Status writeWholeFile(const QString& path, QByteArrayView data, bool flush) override {
    QByteArray p;
    if (!encodePath(path, p)) return lastError();
    Fd fd(openRetrying(p, O_WRONLY | O_CREAT | O_TRUNC, 0666));
    if (fd.get() < 0) return lastError();
    if (auto written = writeAll(fd.get(), data); !written) return written;
    if (flush && ::fsync(fd.get()) != 0) return lastError();
    if (!fd.close()) return lastError();
    return okStatus();
  }

  Status renameFile(const QString& from, const QString& to) override {
    QByteArray f, t;
    if (!encodePath(from, f) || !encodePath(to, t)) return lastError();
    if (::rename(f.constData(), t.constData()) != 0) return lastError();
    return okStatus();
  }

  Status flushFolder(const QString& path) override {
    QByteArray p;
    if (!encodePath(path, p)) return lastError();
    Fd fd(openRetrying(p, O_RDONLY | O_DIRECTORY));
    if (fd.get() < 0) return lastError();
    if (::fsync(fd.get()) != 0) return lastError();
    return okStatus();
  }

  Status removeFile(const QString& path) override {
    QByteArray p;
    if (!encodePath(path, p)) return lastError();
    if (::unlink(p.constData()) != 0) return lastError();
    return okStatus();
  }

  Result<QByteArray> readWholeFile(const QString& path) override {
    QByteArray p;
    if (!encodePath(path, p)) return fail(systemErrorText(errno));
    Fd fd(openRetrying(p, O_RDONLY));
    if (fd.get() < 0) return fail(systemErrorText(errno));
    QByteArray out;
    char buffer[65536];
    for (;;) {
      const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
      if (n < 0) {
        if (errno == EINTR) continue;
        return fail(systemErrorText(errno));
      }
      if (n == 0) return out;
      out.append(buffer, n);
    }
  }

 private:
  // One folder below `dirFd`, never through a link.
  int openChild(int dirFd, const QByteArray& name) const {
    if (resolution_ == BelowResolution::Best && !openat2Missing.load(std::memory_order_relaxed)) {
      open_how how{};
      how.flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
      how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS;
      const int fd =
          retrying([&] { return int(::syscall(SYS_openat2, dirFd, name.constData(), &how, sizeof how)); });
      if (fd >= 0 || errno != ENOSYS) return fd;
      openat2Missing.store(true, std::memory_order_relaxed);
    }
    const int fd = retrying(
        [&] { return ::openat(dirFd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC); });
    // O_DIRECTORY may win over O_NOFOLLOW and say ENOTDIR for a link; the
    // link is what refused it.
    if (fd < 0 && errno == ENOTDIR && isLinkAt(dirFd, name)) errno = ELOOP;
    return fd;
  }

  const BelowResolution resolution_;
};

}  // namespace

ArchiveFiles& linuxArchiveFiles() {
  static LinuxArchiveFiles files(BelowResolution::Best);
  return files;
}

std::unique_ptr<ArchiveFiles> createLinuxArchiveFiles(BelowResolution resolution) {
  return std::make_unique<LinuxArchiveFiles>(resolution);
}

}  // namespace orvalis
