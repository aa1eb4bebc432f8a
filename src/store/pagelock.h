#pragma once

#include <QString>

namespace brelu {

// One window per page file: an open file description lock (F_OFD_SETLK) on
// «page».lock beside it. The system drops the lock with the last descriptor,
// so a holder that died, however it died, leaves nothing that keeps the page
// shut; the file it leaves is taken over at the next start. Another user's
// file that this user cannot open for writing is replaced, when its holder
// is dead and the folder allows, by a locked file of this user's.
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

    // Takes the lock file at path, made if missing; never waits.
    Result take(const QString &path);
    // Removes the lock file and lets go; harmless when not held.
    void release();
    // The system's words for the last failure of take.
    QString errorText() const { return m_error; }

private:
    int m_fd = -1;
    QString m_path;
    QString m_error;
};

} // namespace brelu
