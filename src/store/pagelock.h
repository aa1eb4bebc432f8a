#pragma once

#include <QString>

namespace brelu {

// One window per page file: an open file description lock (F_OFD_SETLK) on
// «page».lock beside it. The system drops the lock with the last descriptor,
// so a holder that died, however it died, leaves nothing that keeps the page
// shut; the file it leaves is taken over at the next start. Another user's
// file that this user cannot open for writing is replaced, when its holder
// is dead and the folder allows, by a locked file of this user's.
// The page file itself is locked as well, on a byte that SQLite never locks:
// a lock file goes by the page's name, this one by the file, so another name
// of it (a hard link, a bind mount) finds the page held too.
class PageLock
{
public:
    enum class Result {
        Held,          // this lock now holds the page
        HeldElsewhere, // a live process holds it, another user's too
        NotAFile,      // the lock's name is taken by a folder, a link or a device
        Unreadable,    // it exists but cannot be opened nor replaced (errorText() says why)
        NoPlace,       // it cannot be made or kept: the folder or its disk takes none
    };

    PageLock() = default;
    ~PageLock() { release(); }
    PageLock(const PageLock &) = delete;
    PageLock &operator=(const PageLock &) = delete;

    // Takes the lock file at path, made if missing, and the page file at
    // page when given; never waits. A page that cannot be opened, or whose
    // file system keeps no locks, is guarded by the lock file alone; where
    // that has no place, neither is held.
    Result take(const QString &path, const QString &page = QString());
    // Removes the lock file and lets go; harmless when not held.
    void release();
    // Why the last take failed, in French (SystemCause).
    QString errorText() const { return m_error; }

private:
    int m_fd = -1;
    int m_pageFd = -1; // the page file, locked, while m_fd is held
    QString m_path;
    QString m_error;
};

} // namespace brelu
