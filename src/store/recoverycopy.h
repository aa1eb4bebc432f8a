#pragma once

#include "model/bareme.h"
#include "model/game.h"
#include "model/pagefields.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace brelu {

// What a recovery copy holds: every field of the page, the journal, the
// puzzles played before, the barème, and when they were written.
struct RecoveryContent
{
    RecoveryContent() = default;
    RecoveryContent(QDateTime written, PageFields fields,
                    std::optional<Journal> journal = std::nullopt,
                    std::optional<QList<Puzzle>> archive = std::nullopt,
                    std::optional<Bareme> bareme = std::nullopt)
        : written(std::move(written)), fields(std::move(fields)), journal(std::move(journal)),
          archive(std::move(archive)), bareme(bareme)
    {
    }

    QDateTime written; // UTC
    PageFields fields;
    // Nothing in a copy of the format's first version, which kept no journal.
    std::optional<Journal> journal;
    // The puzzles played before, when they differ from the page file's
    // (nothing then, and in a copy of the format's first two versions).
    std::optional<QList<Puzzle>> archive;
    // Nothing in a copy of the format's first three versions, which kept no
    // barème; a barème goes with a journal, as the puzzles do.
    std::optional<Bareme> bareme;

    bool operator==(const RecoveryContent &) const = default;
};

// Another user's recovery copy beside a page file: whose, and since when.
struct OthersCopy
{
    uint owner = 0;     // the file's owner
    QString ownerName;  // the owner's login, "" when the system knows none
    QDateTime modified; // when the copy was last written, UTC

    bool operator==(const OthersCopy &) const = default;
};

// The recovery copy of an unsaved page: "<page file>.recovery" beside the page
// file, under the page file's lock. Each write is atomic (QSaveFile: a
// temporary file renamed over the copy), and the file checks itself, so a
// torn, empty or foreign file is told from a copy and never read half.
// A copy is its writer's: in a folder that several users write, a file at
// the copy's name that another user owns is theirs, never read, set aside,
// removed or written over, and this user's copy is then
// "<page file>.<login>.recovery".
// The functions keep no state: a write may run on another thread.
class RecoveryCopy
{
public:
    // This user's copy of the page file at pagePath; "" for none, on which
    // every operation does nothing and reads Missing.
    explicit RecoveryCopy(const QString &pagePath = QString());

    // Beside the page file the path leads to: "<page file>.<login>.recovery"
    // when this user has a file there, else "<page file>.recovery" unless
    // another user owns that name, else the first one; "" when other users
    // own both names.
    QString path() const { return m_path; }

    // The copies other users keep beside the page file at pagePath, each
    // told by its owner and its time, never opened.
    static QList<OthersCopy> othersBeside(const QString &pagePath);

    // Writes content over the copy, atomically. "" on success, else why not;
    // a write the disk takes only in part leaves the old copy as it was.
    QString write(const RecoveryContent &content) const;

    // Others: the name holds another user's file, left as it is.
    enum class State { Missing, Read, Bad, Others };
    struct Reading
    {
        State state = State::Missing;
        RecoveryContent content; // when Read
    };
    // The copy, Missing when there is none (one failed open), Bad when the
    // name holds no whole copy of this format: anything but a regular file
    // (a link, a FIFO, a device, a folder) among them, never followed,
    // waited on or read.
    Reading read() const;

    // Moves a bad copy aside to "<copy>.bad", or "<copy>.bad.2", ".bad.3" …
    // when that name is taken; a link moves itself. The name it now has, ""
    // when it could not move or is another user's.
    QString setAside() const;

    // Removes the copy; true when there is none left. Another user's file stays.
    bool remove() const;

    // The bytes of a copy, and back: nothing when they are not a whole copy.
    static QByteArray encode(const RecoveryContent &content);
    static std::optional<RecoveryContent> decode(QByteArrayView bytes);

private:
    QString m_path;
};

} // namespace brelu
