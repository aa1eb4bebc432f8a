#include "pagelock.h"

#include "systemcause.h"

#include <QFile>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brelu {

namespace {

struct flock wholeFile(short type)
{
    struct flock whole = {};
    whole.l_type = type;
    whole.l_whence = SEEK_SET;
    return whole;
}

// The first byte of the page file: SQLite's own locks lie at 1 GiB (its
// pending byte and those after it), so the engine and this lock never meet.
struct flock pageByte(short type)
{
    struct flock first = wholeFile(type);
    first.l_len = 1;
    return first;
}

// A lock on the whole file for the descriptor alone, not the process: two
// stores of one process exclude each other too.
bool lockWhole(int fd)
{
    struct flock whole = wholeFile(F_WRLCK);
    return fcntl(fd, F_OFD_SETLK, &whole) == 0;
}

enum class Holder { None, Live, Unknown };

// Locks the page file at name for this descriptor alone: for writing where
// this user may write it, else for reading, which a writer's lock refuses
// too (two readers cannot overwrite each other's saves). Live when another
// holds it; None with the descriptor in fd, or with fd -1 when the file
// cannot be opened or its file system keeps no such locks (the lock file
// then guards the page alone).
Holder lockPage(const QByteArray &name, int &fd)
{
    fd = -1;
    short type = F_WRLCK;
    int page = ::open(name.constData(), O_RDWR | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (page < 0 && (errno == EACCES || errno == EROFS)) {
        type = F_RDLCK;
        page = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    }
    // Never on a standard stream's number, which a program started with one
    // closed would hand out: a stray print would then land in the page. SQLite
    // keeps its own descriptors clear of them in the same way.
    if (page >= 0 && page <= STDERR_FILENO) {
        const int moved = ::fcntl(page, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
        ::close(page);
        page = moved;
    }
    if (page < 0)
        return Holder::None;
    struct stat info;
    struct flock first = pageByte(type);
    if (::fstat(page, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(page);
        return Holder::None;
    }
    if (::fcntl(page, F_OFD_SETLK, &first) != 0) {
        const int error = errno;
        ::close(page);
        return error == EAGAIN || error == EACCES ? Holder::Live : Holder::None;
    }
    fd = page;
    return Holder::None;
}

// Whether the system's table of locks names the file with this inode. The
// device is not compared: on some file systems (btrfs subvolumes) the one
// stat gives is not the one the table names, and a lock on the same inode of
// another disk only keeps the page refused, as it was before any takeover.
Holder listedHolder(ino_t inode)
{
    QFile table(QStringLiteral("/proc/locks"));
    if (!table.open(QIODevice::ReadOnly))
        return Holder::Unknown;
    // "1: OFDLCK ADVISORY  WRITE -1 fe:00:10952791 0 EOF", or "1: -> POSIX …"
    // for a waiter: the file is the field of three numbers, major:minor:inode.
    for (QByteArray line; !(line = table.readLine()).isEmpty();) {
        for (const QByteArray &field : line.simplified().split(' ')) {
            if (field.count(':') != 2)
                continue;
            bool ok = false;
            if (field.sliced(field.lastIndexOf(':') + 1).toULongLong(&ok) == inode && ok)
                return Holder::Live;
        }
    }
    return Holder::None;
}

// Who holds the lock file at name, which this user cannot open for writing:
// where it opens for reading, F_OFD_GETLK tells whether a write lock would be
// refused; else the system's table of locks is read. A name gone is held by
// no one.
Holder holderOf(const QByteArray &name)
{
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd >= 0) {
        struct stat info;
        struct flock probe = wholeFile(F_WRLCK);
        const bool asked = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
                           ::fcntl(fd, F_OFD_GETLK, &probe) == 0;
        ::close(fd);
        if (!asked)
            return Holder::Unknown;
        return probe.l_type == F_UNLCK ? Holder::None : Holder::Live;
    }
    if (errno == ENOENT)
        return Holder::None;
    if (errno != EACCES)
        return Holder::Unknown;
    struct stat info;
    if (::lstat(name.constData(), &info) != 0)
        return errno == ENOENT ? Holder::None : Holder::Unknown;
    return S_ISREG(info.st_mode) ? listedHolder(info.st_ino) : Holder::Unknown;
}

// Puts a lock file of this user's (rw-------), locked already, in the place
// of the one at name that this user cannot open for writing and no one
// holds: made under a temporary name beside it, and renamed over it once
// the old file is seen unheld again right before. None with the new file's
// descriptor in fd; Live when a holder came meanwhile; Unknown when the
// holder cannot be told or the folder lets no new file in or replace it.
Holder replaceDeadLock(const QByteArray &name, int &fd)
{
    if (const Holder holder = holderOf(name); holder != Holder::None)
        return holder;
    const qsizetype slash = name.lastIndexOf('/');
    QByteArray temporary = name.first(slash + 1) + '.' + name.sliced(slash + 1) + ".XXXXXX";
    const int made = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (made < 0)
        return Holder::Unknown;
    Holder holder = lockWhole(made) ? holderOf(name) : Holder::Unknown;
    if (holder == Holder::None) {
        if (::rename(temporary.constData(), name.constData()) == 0) {
            fd = made;
            return Holder::None;
        }
        holder = Holder::Unknown;
    }
    ::unlink(temporary.constData());
    ::close(made);
    return holder;
}

} // namespace

PageLock::Result PageLock::take(const QString &path, const QString &page)
{
    release();
    m_error.clear();
    const QByteArray name = QFile::encodeName(path);
    // A holder removes the file before it lets go, so the file just locked
    // may be gone from its name already: then the name is tried again.
    for (int attempt = 0; attempt < 100; ++attempt) {
        int fd =
            ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
        if (fd < 0) {
            const int error = errno;
            m_error = SystemCause(error);
            struct stat there;
            if (error == ELOOP || error == EISDIR)
                return Result::NotAFile;
            if (error == EROFS)
                return Result::NoPlace;
            if (::lstat(name.constData(), &there) != 0)
                return Result::NoPlace;
            if (!S_ISREG(there.st_mode))
                return Result::NotAFile;
            if (error != EACCES)
                return Result::Unreadable;
            // Another user's file, left by a run of theirs that died or held
            // by one that lives: a dead one is replaced by a file of this
            // user's, whose name is then checked below as any other.
            switch (replaceDeadLock(name, fd)) {
            case Holder::None:
                m_error.clear();
                break;
            case Holder::Live:
                return Result::HeldElsewhere;
            case Holder::Unknown:
                return Result::Unreadable;
            }
        }
        struct stat held;
        if (::fstat(fd, &held) != 0 || !S_ISREG(held.st_mode)) {
            ::close(fd);
            m_error = SystemCause(ENOTSUP);
            return Result::NotAFile;
        }
        if (!lockWhole(fd)) {
            const int error = errno;
            ::close(fd);
            if (error == EAGAIN || error == EACCES)
                return Result::HeldElsewhere;
            m_error = SystemCause(error);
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
            if (!page.isEmpty() && lockPage(QFile::encodeName(page), m_pageFd) == Holder::Live) {
                release();
                return Result::HeldElsewhere;
            }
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
    // Last: closing it drops every lock of this process on the page, the
    // engine's too, and the engine has let go of the file by now.
    if (m_pageFd >= 0)
        ::close(m_pageFd);
    m_pageFd = -1;
}

} // namespace brelu
