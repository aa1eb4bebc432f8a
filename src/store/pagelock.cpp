#include "pagelock.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brelu {

namespace {

// A lock on the whole file for the descriptor alone, not the process: two
// stores of one process exclude each other too.
bool lockWhole(int fd)
{
    struct flock whole = {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    return fcntl(fd, F_OFD_SETLK, &whole) == 0;
}

} // namespace

PageLock::Result PageLock::take(const QString &path)
{
    release();
    m_error.clear();
    const QByteArray name = QFile::encodeName(path);
    // A holder removes the file before it lets go, so the file just locked
    // may be gone from its name already: then the name is tried again.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const int fd =
            ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
        if (fd < 0) {
            const int error = errno;
            m_error = QString::fromLocal8Bit(std::strerror(error));
            struct stat there;
            if (error == ELOOP || error == EISDIR)
                return Result::NotAFile;
            if (error == EROFS)
                return Result::NoPlace;
            if (::lstat(name.constData(), &there) != 0)
                return Result::NoPlace;
            return S_ISREG(there.st_mode) ? Result::Unreadable : Result::NotAFile;
        }
        struct stat held;
        if (::fstat(fd, &held) != 0 || !S_ISREG(held.st_mode)) {
            ::close(fd);
            m_error = QString::fromLocal8Bit(std::strerror(ENOTSUP));
            return Result::NotAFile;
        }
        if (!lockWhole(fd)) {
            const int error = errno;
            ::close(fd);
            if (error == EAGAIN || error == EACCES)
                return Result::HeldElsewhere;
            m_error = QString::fromLocal8Bit(std::strerror(error));
            // A file system that keeps no such locks never shuts the page:
            // it opens unguarded, as where no lock can be made.
            return error == ENOLCK || error == EINVAL || error == EOPNOTSUPP ? Result::NoPlace
                                                                             : Result::Unreadable;
        }
        struct stat named;
        if (::stat(name.constData(), &named) == 0 && named.st_dev == held.st_dev &&
            named.st_ino == held.st_ino) {
            m_fd = fd;
            m_path = path;
            return Result::Held;
        }
        ::close(fd);
    }
    return Result::HeldElsewhere;
}

void PageLock::release()
{
    if (m_fd < 0)
        return;
    // Removed while still locked: whoever opens the name next gets a new file.
    ::unlink(QFile::encodeName(m_path).constData());
    ::close(m_fd);
    m_fd = -1;
}

} // namespace brelu
