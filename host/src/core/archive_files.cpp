/*
 * Wraps the POSIX file calls for the archive code and turns each failure into the system's own
 * error text. Every path is first encoded by encodePath(), and descriptors are held by Fd, so
 * early returns close them. The steps of a durable replacement are separate functions: write and
 * flush a file, rename it over the target, then flush the folder. The functions share no state
 * except errno, which has to be read before another call can change it.
 */
#include "core/archive_files.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <cstring>
#include <memory>

namespace orvalis {

namespace {

// A path with a NUL in it would be cut short by the system calls; refuse it
// instead of touching some other file.
bool encodePath(const QString& path, QByteArray& out) {
  if (path.contains(QChar(u'\0'))) {
    // Sets errno so that callers report this refusal through the same path as a failed system
    // call.
    errno = EINVAL;
    return false;
  }
  out = QFile::encodeName(path);
  return true;
}

// Call this right after the failure: any system call in between may overwrite errno.
Status lastError() { return fail(systemErrorText(errno)); }

// Owns one descriptor. Copying is disabled because two owners would close the same number twice,
// and by then it could belong to another file.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  // Closes now so that a late write error is reported.
  bool close() {
    const int fd = fd_;
    // Forgotten before closing, so the destructor does not close it again even when this close
    // fails.
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

// Repeats an open that a signal interrupted. O_CLOEXEC keeps the descriptor from leaking into
// programs the process starts.
int openRetrying(const QByteArray& path, int flags, mode_t mode = 0) {
  int fd;
  do {
    fd = ::open(path.constData(), flags | O_CLOEXEC, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

constexpr qsizetype kReadChunk = qsizetype(1) << 20;

}  // namespace

QString systemErrorText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// Trailing slashes are skipped first: "/a/b/" gives "/a", "/a" gives "/", and "/" gives itself,
// which is what ends the recursion in makeFolders().
QString parentFolder(const QString& path) {
  qsizetype end = path.size();
  while (end > 1 && path[end - 1] == u'/') --end;
  const qsizetype slash = path.lastIndexOf(u'/', end - 1);
  if (slash < 0) return QStringLiteral(".");
  if (slash == 0) return QStringLiteral("/");
  return path.left(slash);
}

QString joinPath(const QString& folder, const QString& name) {
  if (folder.endsWith(u'/')) return folder + name;
  return folder + u'/' + name;
}

bool isDirectory(const QString& path) {
  QByteArray p;
  struct stat st {};
  return encodePath(path, p) && ::stat(p.constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Tries the folder itself first and climbs only when a parent is missing. With only "/a" present,
// "/a/b/c" fails with ENOENT, the recursion makes "/a/b", and the second mkdir makes "c".
Status makeFolders(const QString& path) {
  QByteArray p;
  if (!encodePath(path, p)) return lastError();
  if (p.isEmpty()) {
    errno = ENOENT;
    return lastError();
  }
  if (::mkdir(p.constData(), 0777) == 0) return okStatus();
  // Kept aside because isDirectory() below makes a system call that can change errno.
  const int error = errno;
  if (error == EEXIST) {
    if (isDirectory(path)) return okStatus();
    errno = error;
    return lastError();
  }
  if (error != ENOENT) {
    errno = error;
    return lastError();
  }
  const QString parent = parentFolder(path);
  // Nothing is left to climb to, so the first error is the answer.
  if (parent == path || parent == u".") {
    errno = error;
    return lastError();
  }
  if (auto made = makeFolders(parent); !made) return made;
  // Another process may have made it in the meantime; that is fine too.
  if (::mkdir(p.constData(), 0777) == 0 || (errno == EEXIST && isDirectory(path))) return okStatus();
  return lastError();
}

Status writeWholeFile(const QString& path, QByteArrayView data, bool flush) {
  QByteArray p;
  if (!encodePath(path, p)) return lastError();
  // An existing file is emptied as soon as this open succeeds, so a failure further down leaves it
  // empty or cut short.
  Fd fd(openRetrying(p, O_WRONLY | O_CREAT | O_TRUNC, 0666));
  if (fd.get() < 0) return lastError();
  const char* at = data.data();
  qsizetype left = data.size();
  while (left > 0) {
    const ssize_t n = ::write(fd.get(), at, size_t(left));
    if (n < 0) {
      if (errno == EINTR) continue;
      return lastError();
    }
    // write() may take fewer bytes than offered; the loop goes on with the rest.
    at += n;
    left -= n;
  }
  if (flush && ::fsync(fd.get()) != 0) return lastError();
  if (!fd.close()) return lastError();
  return okStatus();
}

Status renameFile(const QString& from, const QString& to) {
  QByteArray f, t;
  if (!encodePath(from, f) || !encodePath(to, t)) return lastError();
  // Within one file system the target name switches in a single step; across file systems the call
  // fails.
  if (::rename(f.constData(), t.constData()) != 0) return lastError();
  return okStatus();
}

Status flushFolder(const QString& path) {
  QByteArray p;
  if (!encodePath(path, p)) return lastError();
  // A folder can only be opened for reading, which is enough for fsync; O_DIRECTORY refuses
  // anything else.
  Fd fd(openRetrying(p, O_RDONLY | O_DIRECTORY));
  if (fd.get() < 0) return lastError();
  if (::fsync(fd.get()) != 0) return lastError();
  return okStatus();
}

Status removeFile(const QString& path) {
  QByteArray p;
  if (!encodePath(path, p)) return lastError();
  if (::unlink(p.constData()) != 0) return lastError();
  return okStatus();
}

Result<QByteArray> readWholeFile(const QString& path) {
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

Result<FileDigest> digestFile(const QString& path) {
  QByteArray p;
  if (!encodePath(path, p)) return fail(systemErrorText(errno));
  Fd fd(openRetrying(p, O_RDONLY));
  if (fd.get() < 0) return fail(systemErrorText(errno));
  // Read in chunks: the whole file passes through the digest without a second
  // copy of it in memory.
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
  // OpenSSL does not report through errno, so a failed setup is answered as out of memory.
  if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) != 1) return fail(systemErrorText(ENOMEM));
  std::unique_ptr<char[]> buffer(new char[kReadChunk]);
  qint64 size = 0;
  for (;;) {
    const ssize_t n = ::read(fd.get(), buffer.get(), size_t(kReadChunk));
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(systemErrorText(errno));
    }
    if (n == 0) break;
    EVP_DigestUpdate(ctx.get(), buffer.get(), size_t(n));
    // Counted from the bytes digested, not asked of the file system, so size and digest describe
    // the same content.
    size += n;
  }
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_DigestFinal_ex(ctx.get(), digest, &length);
  return FileDigest{size,
                    QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(digest), length).toHex())};
}

}  // namespace orvalis
