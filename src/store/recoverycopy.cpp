#include "recoverycopy.h"

#include "model/bounds.h"
#include "model/turnfields.h"
#include "pagepath.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtEndian>

#include <array>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace brelu {

namespace {

// The format, line by line (LF ends each):
//   BreluRecoveryCopy 4                        what the file is, and the format's version
//   written 2026-12-22T13:05:07.123Z           when, in UTC
//   lengths 12 12 13 8 2 1                     UTF-16 code units of each field
//   bareme 2 10 -1                             the barème's figures, in BaremeTable's order
//   journal 4242                               bytes of the journal
//   archive 123456                             bytes of the puzzles played before
//   blake2b-256 <64 hex digits>                of the lines above and the body
// then the body: the fields' UTF-16 code units, little-endian, back to back in
// the order of the page's table, then the journal (QDataStream, Qt 6.4: the
// sentence, the next player, the count of turns, and each turn's values in
// the order of TurnFieldTable, each as its member holds it), then the
// puzzles played before (the count of puzzles, and each one's sentence, count
// of turns and turns as the journal's), and nothing after them. UTF-16 keeps every field exactly as
// the page held it, a lone surrogate included, which UTF-8 would not. A copy holds every field the
// page had when it was written: one written before a field was added ends before that field, which
// then keeps a new page's value. A turn has no such give: a value added to a turn is a new version.
// A copy holds the puzzles played before only when they differ from the page file's, and the
// archive line with them. Version 4 is as above; version 3 is the same without the barème's line
// and with the puzzles always, version 2 without the archive line and the puzzles, and version 1
// without the journal's line and journal either. Copies of the four versions read, a version 1
// copy without a journal, one before version 4 without a barème.
constexpr QByteArrayView MagicFour = "BreluRecoveryCopy 4\n";
constexpr QByteArrayView MagicThree = "BreluRecoveryCopy 3\n";
constexpr QByteArrayView MagicTwo = "BreluRecoveryCopy 2\n";
constexpr QByteArrayView MagicOne = "BreluRecoveryCopy 1\n";
constexpr QByteArrayView JournalKey = "journal ";
constexpr QByteArrayView ArchiveKey = "archive ";
constexpr QByteArrayView BaremeKey = "bareme ";
constexpr QByteArrayView WrittenKey = "written ";
constexpr QByteArrayView LengthsKey = "lengths ";
constexpr QByteArrayView HashKey = "blake2b-256 ";
constexpr auto HashAlgorithm = QCryptographicHash::Blake2b_256;
constexpr qsizetype HashHexSize = 64;
constexpr qsizetype FieldCount = PageFieldCount;
// The fields of the format's first copies: ref to lettres_trouvées.
constexpr qsizetype FirstFieldCount = 6;
static_assert(FieldCount >= FirstFieldCount, "the first copies' fields stay in the table");
// The header of the longest copy is far shorter; anything past it is no copy.
constexpr qsizetype HeaderBound = 512;
// Each field is bounded as in the window and the page file, and so is each
// turn, so a foreign file's lengths never make this program read or allocate
// more than that.
constexpr qint64 TurnBytesBound = 2 * (ProposalBound + PlayerNameBound) + 64;
constexpr qint64 JournalBound =
    2 * (ProposalBound + PlayerNameBound) + 64 + TurnBound * TurnBytesBound;
// The puzzles played before are bounded by what a copy may weigh, far below
// PuzzleBound puzzles of TurnBound turns: a season of 10,000 puzzles of 50
// turns takes about 60 MB.
constexpr qint64 ArchiveBound = qint64(1) << 30;
constexpr qint64 FileBound =
    HeaderBound + 2 * FieldCount * qint64(FieldBound) + JournalBound + ArchiveBound;

// A turn's values in the order of TurnFieldTable, each as its member holds it.
QDataStream &operator<<(QDataStream &out, const Turn &turn)
{
    for (const TurnField &field : TurnFieldTable) {
        if (field.isText())
            out << turn.*field.text;
        else if (field.narrow)
            out << turn.*field.narrow;
        else
            out << turn.*field.wide;
    }
    return out;
}

QDataStream &operator<<(QDataStream &out, const QList<Turn> &turns)
{
    out << qint64(turns.size());
    for (const Turn &turn : turns)
        out << turn;
    return out;
}

// The journal's bytes in the body.
QByteArray journalBytes(const Journal &journal)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_4);
    out << journal.sentence << journal.nextPlayer << journal.turns;
    return bytes;
}

// The bytes of the puzzles played before in the body.
QByteArray archiveBytes(const QList<Puzzle> &puzzles)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_4);
    out << qint64(puzzles.size());
    for (const Puzzle &puzzle : puzzles)
        out << puzzle.sentence << puzzle.turns;
    return bytes;
}

// Turns read from in, after their count: false unless each is whole and
// within the journal's bounds.
bool readTurns(QDataStream &in, QList<Turn> &turns)
{
    qint64 count = 0;
    in >> count;
    if (in.status() != QDataStream::Ok || count < 0 || count > TurnBound)
        return false;
    turns.reserve(count);
    for (qint64 i = 0; i < count; ++i) {
        Turn turn;
        for (const TurnField &field : TurnFieldTable) {
            if (field.isText())
                in >> turn.*field.text;
            else if (field.narrow)
                in >> turn.*field.narrow;
            else
                in >> turn.*field.wide;
            if (in.status() != QDataStream::Ok ||
                (field.isText() && (turn.*field.text).size() > field.bound))
                return false;
        }
        turns.append(std::move(turn));
    }
    return true;
}

// A journal from its bytes; nothing unless they are one whole and every
// text and count is within the journal's bounds.
std::optional<Journal> journalFrom(QByteArrayView bytes)
{
    QByteArray data = bytes.toByteArray();
    QDataStream in(&data, QIODevice::ReadOnly);
    in.setVersion(QDataStream::Qt_6_4);
    Journal journal;
    in >> journal.sentence >> journal.nextPlayer;
    if (in.status() != QDataStream::Ok || journal.sentence.size() > ProposalBound ||
        journal.nextPlayer.size() > PlayerNameBound || !readTurns(in, journal.turns) || !in.atEnd())
        return std::nullopt;
    return journal;
}

// The puzzles played before from their bytes, as journalFrom reads a journal.
std::optional<QList<Puzzle>> archiveFrom(QByteArrayView bytes)
{
    QByteArray data = bytes.toByteArray();
    QDataStream in(&data, QIODevice::ReadOnly);
    in.setVersion(QDataStream::Qt_6_4);
    qint64 count = 0;
    in >> count;
    if (in.status() != QDataStream::Ok || count < 0 || count > PuzzleBound)
        return std::nullopt;
    QList<Puzzle> puzzles;
    puzzles.reserve(count);
    for (qint64 i = 0; i < count; ++i) {
        Puzzle puzzle;
        in >> puzzle.sentence;
        if (in.status() != QDataStream::Ok || puzzle.sentence.size() > ProposalBound ||
            !readTurns(in, puzzle.turns))
            return std::nullopt;
        puzzles.append(std::move(puzzle));
    }
    if (!in.atEnd())
        return std::nullopt;
    return puzzles;
}

// A field's code units as the body holds them: its own memory on a
// little-endian machine, a swapped copy (kept alive in swapped) elsewhere.
QByteArrayView bodyBytes(const QString &field, QByteArray &swapped)
{
    const auto *units = reinterpret_cast<const char *>(field.utf16());
    const qsizetype size = field.size() * 2;
    if constexpr (QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
        return QByteArrayView(units, size);
    } else {
        swapped.resize(size);
        qToLittleEndian<char16_t>(units, field.size(), swapped.data());
        return swapped;
    }
}

// The bytes of the body past the fields: the journal's and the puzzles'.
struct GameBytes
{
    QByteArray journal;
    QByteArray archive;
};

GameBytes gameBytesOf(const RecoveryContent &content)
{
    return {content.journal ? journalBytes(*content.journal) : QByteArray(),
            content.archive ? archiveBytes(*content.archive) : QByteArray()};
}

// The lines before the hash, and the hash line over them and the body;
// game the journal's and the puzzles' bytes, when the copy holds them.
QByteArray headerOf(const RecoveryContent &content, const GameBytes &game)
{
    // Puzzles and a barème go with a journal: a page that kept them also kept its journal.
    const bool withArchive = content.journal && content.archive;
    const bool withBareme = content.journal && content.bareme;
    QByteArray header = (withBareme        ? MagicFour
                         : withArchive     ? MagicThree
                         : content.journal ? MagicTwo
                                           : MagicOne)
                            .toByteArray();
    header += WrittenKey.toByteArray() +
              content.written.toUTC().toString(Qt::ISODateWithMs).toLatin1() + '\n';
    header += LengthsKey.toByteArray();
    for (const PageFields::Field &field : PageFieldTable)
        header += QByteArray::number(content.fields.field(field).size()) + ' ';
    header.back() = '\n';
    if (withBareme) {
        header += BaremeKey.toByteArray();
        for (const Bareme::Figure &figure : BaremeTable)
            header += QByteArray::number((*content.bareme).*figure.member) + ' ';
        header.back() = '\n';
    }
    if (content.journal)
        header += JournalKey.toByteArray() + QByteArray::number(game.journal.size()) + '\n';
    if (withArchive)
        header += ArchiveKey.toByteArray() + QByteArray::number(game.archive.size()) + '\n';

    QCryptographicHash hash(HashAlgorithm);
    hash.addData(header);
    QByteArray swapped;
    for (const PageFields::Field &field : PageFieldTable)
        hash.addData(bodyBytes(content.fields.field(field), swapped));
    hash.addData(game.journal);
    if (withArchive)
        hash.addData(game.archive);
    return header + HashKey.toByteArray() + hash.result().toHex() + '\n';
}

// The rest of the line that starts at from with key, up to its LF; from
// moves past the LF. Nothing when the line is not there.
std::optional<QByteArrayView> lineAfter(QByteArrayView bytes, qsizetype &from, QByteArrayView key)
{
    const QByteArrayView rest = bytes.sliced(from);
    if (!rest.startsWith(key))
        return std::nullopt;
    const qsizetype end = rest.first(std::min(rest.size(), HeaderBound)).indexOf('\n');
    if (end < 0)
        return std::nullopt;
    from += end + 1;
    return rest.sliced(key.size(), end - key.size());
}

// The barème of a copy's line: its figures, whole decimal numbers each
// within its bounds, one space apart («2 10 -1»). Nothing for any other line.
std::optional<Bareme> baremeFrom(std::optional<QByteArrayView> line)
{
    if (!line)
        return std::nullopt;
    const QList<QByteArray> figures = line->toByteArray().split(' ');
    if (figures.size() != qsizetype(BaremeTable.size()))
        return std::nullopt;
    Bareme bareme;
    for (qsizetype i = 0; i < figures.size(); ++i) {
        const QByteArray &figure = figures.at(i);
        bool ok = false;
        const qint64 value = figure.toLongLong(&ok);
        // Digits after an optional minus: toLongLong would also take a plus or spaces.
        const qsizetype digits = figure.startsWith('-') ? 1 : 0;
        if (!ok || figure.size() == digits || figure.at(digits) < '0' || figure.at(digits) > '9' ||
            !BaremeTable[i].holds(value))
            return std::nullopt;
        bareme.*BaremeTable[i].member = qint32(value);
    }
    return bareme;
}

// What a copy's header says: its version, time and sizes. Only the header's
// bytes are needed, so a file can be checked by its size before its body is read.
struct Header
{
    bool withJournal = false;
    bool withArchive = false;
    std::optional<Bareme> bareme; // from version 4 on
    QByteArrayView written;
    std::array<qsizetype, FieldCount> units{}; // of each field, fieldCount of them
    qsizetype fieldCount = 0;
    qint64 journalSize = 0;
    qint64 archiveSize = 0;
    qsizetype hashed = 0; // the bytes the hash covers before the body
    QByteArrayView hashHex;
    qsizetype size = 0; // of the header, up to the body

    qint64 fileSize() const
    {
        qint64 body = journalSize + archiveSize;
        for (qsizetype i = 0; i < fieldCount; ++i)
            body += 2 * units[i];
        return size + body;
    }
};

// The header at the start of bytes, which may hold its first HeaderBound
// bytes only; nothing unless each line is whole and each size within its bound.
std::optional<Header> headerFrom(QByteArrayView bytes)
{
    Header header;
    const bool withBareme = bytes.startsWith(MagicFour);
    header.withArchive = bytes.startsWith(MagicThree);
    header.withJournal = withBareme || header.withArchive || bytes.startsWith(MagicTwo);
    if (!header.withJournal && !bytes.startsWith(MagicOne))
        return std::nullopt;
    qsizetype at = MagicOne.size(); // the four are of one length
    const auto written = lineAfter(bytes, at, WrittenKey);
    if (!written)
        return std::nullopt;
    header.written = *written;
    const auto lengthsLine = lineAfter(bytes, at, LengthsKey);
    if (!lengthsLine)
        return std::nullopt;
    if (withBareme) {
        header.bareme = baremeFrom(lineAfter(bytes, at, BaremeKey));
        if (!header.bareme)
            return std::nullopt;
    }
    // A size line: digits only (toLongLong would also take a sign or
    // spaces), at most bound; -1 when it is not one.
    const auto sizeLine = [&](QByteArrayView key, qint64 bound) -> qint64 {
        const auto line = lineAfter(bytes, at, key);
        bool ok = false;
        const qint64 size = line ? line->toByteArray().toLongLong(&ok) : -1;
        if (!ok || size < 0 || size > bound || line->empty() || line->front() < '0' ||
            line->front() > '9')
            return -1;
        return size;
    };
    header.journalSize = header.withJournal ? sizeLine(JournalKey, JournalBound) : 0;
    // From version 4 on, the archive line is there when the puzzles are.
    if (withBareme)
        header.withArchive = bytes.sliced(at).startsWith(ArchiveKey);
    header.archiveSize = header.withArchive ? sizeLine(ArchiveKey, ArchiveBound) : 0;
    if (header.journalSize < 0 || header.archiveSize < 0)
        return std::nullopt;
    header.hashed = at;
    const auto hashHex = lineAfter(bytes, at, HashKey);
    if (!hashHex || hashHex->size() != HashHexSize)
        return std::nullopt;
    header.hashHex = *hashHex;
    header.size = at;

    const QList<QByteArray> lengths = lengthsLine->toByteArray().split(' ');
    if (lengths.size() < FirstFieldCount || lengths.size() > FieldCount)
        return std::nullopt;
    header.fieldCount = lengths.size();
    for (qsizetype i = 0; i < lengths.size(); ++i) {
        bool ok = false;
        header.units[i] = lengths[i].toLongLong(&ok);
        // Digits only: toLongLong would also take a sign or spaces.
        if (!ok || header.units[i] < 0 || header.units[i] > FieldBound ||
            lengths[i].front() < '0' || lengths[i].front() > '9')
            return std::nullopt;
    }
    return header;
}

// Reads up to size bytes into data, fewer only at the end of the file; -1
// when the system fails.
qsizetype readInto(int fd, char *data, qsizetype size)
{
    qsizetype done = 0;
    while (done < size) {
        const ssize_t got = ::read(fd, data + done, size - done);
        if (got == 0)
            break;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        done += got;
    }
    return done;
}

// The whole of the regular file open at fd, nothing when it is something
// else or not the size its header declares: the header is read first, and
// a file of another size is refused before its body is read, whatever its
// size; a file that grows meanwhile is refused too.
std::optional<QByteArray> readDeclared(int fd)
{
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > FileBound)
        return std::nullopt;
    const qsizetype size = qsizetype(info.st_size);
    QByteArray bytes(std::min(size, HeaderBound), Qt::Uninitialized);
    if (readInto(fd, bytes.data(), bytes.size()) != bytes.size())
        return std::nullopt;
    const std::optional<Header> header = headerFrom(bytes);
    if (!header || header->fileSize() != size)
        return std::nullopt;
    const qsizetype head = bytes.size();
    // One byte past the size tells a file that grew.
    bytes.resize(size + 1);
    if (readInto(fd, bytes.data() + head, bytes.size() - head) != size - head)
        return std::nullopt;
    bytes.truncate(size);
    return bytes;
}

// Who owns what lies at path, a link itself, never followed: Nobody when
// nothing is there (or the system cannot tell: the operations then fail
// on their own).
enum class Owner { Nobody, Me, Other };

Owner ownerAt(const QString &path)
{
    struct stat info;
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return Owner::Nobody;
    return info.st_uid == ::geteuid() ? Owner::Me : Owner::Other;
}

// The login of the user uid, "" when the system knows none.
QString loginOf(uid_t uid)
{
    struct passwd entry;
    struct passwd *found = nullptr;
    std::array<char, 4096> buffer;
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
        return {};
    return QFile::decodeName(found->pw_name);
}

// This user's part of a copy's own name: the login, or the number when the
// login is none or would not make one name.
QString ownNamePart()
{
    const uid_t uid = ::geteuid();
    const QString login = loginOf(uid);
    if (login.isEmpty() || login.contains(u'/') || login.startsWith(u'.'))
        return QString::number(uid);
    return login;
}

// The page file the path leads to, where the copies lie.
QString pageTarget(const QString &pagePath)
{
    const QString target = QFileInfo(pagePath).canonicalFilePath();
    return target.isEmpty() ? pagePath : target;
}

constexpr auto CopySuffix = ".recovery"_L1;

} // namespace

RecoveryCopy::RecoveryCopy(const QString &pagePath)
{
    if (pagePath.isEmpty())
        return;
    // Beside the file that the page's lock guards, which is where a link leads.
    const QString target = pageTarget(pagePath);
    const QString shared = target + CopySuffix;
    const QString own = target + u'.' + ownNamePart() + CopySuffix;
    const Owner ownOwner = ownerAt(own);
    if (ownOwner == Owner::Me)
        m_path = own;
    else if (ownerAt(shared) != Owner::Other)
        m_path = shared;
    else if (ownOwner == Owner::Nobody)
        m_path = own;
}

QList<OthersCopy> RecoveryCopy::othersBeside(const QString &pagePath)
{
    if (pagePath.isEmpty())
        return {};
    const QFileInfo page(pageTarget(pagePath));
    const QString first = page.fileName() + u'.';
    const QDir folder(page.absolutePath());
    QList<OthersCopy> found;
    for (const QString &name :
         folder.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
        if (!name.startsWith(first) || !name.endsWith(CopySuffix))
            continue;
        struct stat info;
        if (::lstat(QFile::encodeName(folder.filePath(name)).constData(), &info) != 0 ||
            !S_ISREG(info.st_mode) || info.st_uid == ::geteuid())
            continue;
        found.append({uint(info.st_uid), loginOf(info.st_uid),
                      QDateTime::fromSecsSinceEpoch(info.st_mtim.tv_sec, Qt::UTC)});
    }
    return found;
}

QString RecoveryCopy::write(const RecoveryContent &content) const
{
    if (m_path.isEmpty())
        return u"no page file"_s;
    if (ownerAt(m_path) == Owner::Other)
        return u"another user's file holds the copy's name"_s;
    QSaveFile file(m_path);
    // Unbuffered, so that each count below is the system's: a nearly full
    // disk takes part of a write and says nothing, and only the count shows it.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return file.errorString();
    // The master's alone, whatever the umask or the mode of the copy it
    // replaces (QSaveFile would keep that one's).
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    // Anything short of the whole copy leaves the old one in place.
    const auto failed = [&file](const QString &why) {
        file.cancelWriting();
        return why;
    };
    // A short count is written on from where it stopped: the next write then
    // fails outright and says why (the disk is full).
    const auto writeAll = [&file](QByteArrayView bytes) {
        while (!bytes.isEmpty()) {
            const qint64 written = file.write(bytes.data(), bytes.size());
            if (written <= 0)
                return false;
            bytes = bytes.sliced(written);
        }
        return true;
    };
    const GameBytes game = gameBytesOf(content);
    const QByteArray header = headerOf(content, game);
    qint64 expected = header.size();
    if (!writeAll(header))
        return failed(file.errorString());
    // The fields go to the file straight from the page's memory: a copy of a
    // long page costs no second buffer of its size.
    QByteArray swapped;
    for (const PageFields::Field &field : PageFieldTable) {
        const QByteArrayView bytes = bodyBytes(content.fields.field(field), swapped);
        expected += bytes.size();
        if (!writeAll(bytes))
            return failed(file.errorString());
    }
    for (const QByteArray &bytes : {game.journal, game.archive}) {
        expected += bytes.size();
        if (!writeAll(bytes))
            return failed(file.errorString());
    }
    if (!file.flush())
        return failed(file.errorString());
    if (file.size() != expected)
        return failed(u"the copy holds %1 bytes of %2"_s.arg(file.size()).arg(expected));
    // commit() leaves the old copy when the rename fails.
    if (!file.commit())
        return file.errorString();
    return QString();
}

RecoveryCopy::Reading RecoveryCopy::read() const
{
    if (m_path.isEmpty())
        return {};
    if (ownerAt(m_path) == Owner::Other)
        return {State::Others, {}};
    // The program makes the copy a plain file, nothing else: a link is not
    // followed, and a FIFO or a device is never waited on nor read, since
    // /dev/zero would fill the memory. One failed open when there is no copy,
    // the case of nearly every start.
    const int fd = ::open(QFile::encodeName(m_path).constData(),
                          O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return {errno == ENOENT ? State::Missing : State::Bad, {}};
    const std::optional<QByteArray> bytes = readDeclared(fd);
    ::close(fd);
    const std::optional<RecoveryContent> content =
        bytes ? decode(*bytes) : std::optional<RecoveryContent>();
    if (!content)
        return {State::Bad, {}};
    return {State::Read, *content};
}

QString RecoveryCopy::setAside() const
{
    if (m_path.isEmpty() || ownerAt(m_path) == Owner::Other)
        return QString();
    // The name itself moves, whatever it is: a link is renamed, never followed.
    const QString name = setAsideName(m_path);
    const QByteArray from = QFile::encodeName(m_path);
    const QByteArray to = QFile::encodeName(name);
    int renamed =
        ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE);
    // A file system that cannot refuse a taken name: the name was free just now.
    if (renamed != 0 && (errno == EINVAL || errno == ENOSYS))
        renamed = ::rename(from.constData(), to.constData());
    if (renamed != 0)
        return QString();
    // Kept for the master alone, as the copy was: a file that an earlier
    // run or another program left readable by others is narrowed, never
    // widened; a link, a FIFO or a folder keeps its mode.
    struct stat aside;
    if (::lstat(to.constData(), &aside) == 0 && S_ISREG(aside.st_mode)) {
        // One that cannot be narrowed (another user's) is set aside all the same.
        [[maybe_unused]] const int narrowed =
            ::fchmodat(AT_FDCWD, to.constData(), aside.st_mode & 0600, AT_SYMLINK_NOFOLLOW);
    }
    return name;
}

bool RecoveryCopy::remove() const
{
    if (m_path.isEmpty())
        return true;
    return ownerAt(m_path) != Owner::Other && (QFile::remove(m_path) || !QFileInfo::exists(m_path));
}

QByteArray RecoveryCopy::encode(const RecoveryContent &content)
{
    const GameBytes game = gameBytesOf(content);
    QByteArray bytes = headerOf(content, game);
    QByteArray swapped;
    for (const PageFields::Field &field : PageFieldTable)
        bytes += bodyBytes(content.fields.field(field), swapped);
    return bytes + game.journal + game.archive;
}

std::optional<RecoveryContent> RecoveryCopy::decode(QByteArrayView bytes)
{
    const std::optional<Header> header = headerFrom(bytes);
    if (!header || bytes.size() != header->fileSize())
        return std::nullopt;
    const auto &units = header->units;
    const qint64 journalSize = header->journalSize;
    const QByteArrayView body = bytes.sliced(header->size);

    RecoveryContent content;
    content.bareme = header->bareme;
    content.written =
        QDateTime::fromString(QString::fromLatin1(header->written), Qt::ISODateWithMs).toUTC();
    if (!content.written.isValid())
        return std::nullopt;

    QCryptographicHash hash(HashAlgorithm);
    hash.addData(bytes.first(header->hashed));
    hash.addData(body);
    if (hash.result().toHex() != header->hashHex)
        return std::nullopt;

    qsizetype from = 0;
    for (qsizetype i = 0; i < header->fieldCount; ++i) {
        QString field(units[i], Qt::Uninitialized);
        qFromLittleEndian<char16_t>(body.data() + from, units[i], field.data());
        content.fields.setField(PageFieldTable[i], field);
        from += 2 * units[i];
    }
    if (header->withJournal) {
        content.journal = journalFrom(body.sliced(from, journalSize));
        if (!content.journal)
            return std::nullopt;
    }
    if (header->withArchive) {
        content.archive = archiveFrom(body.sliced(from + journalSize));
        if (!content.archive)
            return std::nullopt;
    }
    return content;
}

} // namespace brelu
