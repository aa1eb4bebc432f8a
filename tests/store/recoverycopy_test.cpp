#include "crashcopy.h"
#include "filebytes.h"
#include "model/bounds.h"
#include "pagefields.h"
#include "store/recoverycopy.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <fcntl.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using brelu::PageFields;
using brelu::RecoveryContent;
using brelu::RecoveryCopy;

namespace {

const QDateTime Written = QDateTime(QDate(2026, 12, 22), QTime(13, 5, 7, 123), Qt::UTC);

RecoveryContent content(const PageFields &fields)
{
    return {Written, fields};
}

RecoveryContent sample()
{
    return content(pageFields(
        {u"LE CHAT DORT"_s, u"** **** ****"_s, u"LE CHIEN DORS"_s, u"A C TT "_s, u"10"_s, u"3"_s}));
}

// The sample with a journal of two turns, the second one's player named player.
RecoveryContent withJournal(const QString &player)
{
    RecoveryContent copy = sample();
    brelu::Journal journal{{}, u"Léo 🦊"_s, u"LE CHAT DORT"_s};
    brelu::Turn first{1, 1'766'700'000'000, u"LE CHIEN DORS"_s, 8, 4, 2, u"[b]مريم"_s};
    brelu::Turn second{2, 1'766'700'060'000, QString(QChar(0xD800)) + u"X"_s, 0, 4, 0, player};
    journal.turns = {first, second};
    copy.journal = journal;
    return copy;
}

// The sample with its journal and two puzzles played before, the second
// one's sentence sentence.
RecoveryContent withArchive(const QString &sentence)
{
    RecoveryContent copy = withJournal(u"Zoé"_s);
    copy.archive = QList<brelu::Puzzle>{{u"IL PLEUT"_s, copy.journal->turns},
                                        {sentence, {copy.journal->turns.first()}}};
    return copy;
}

// The copy's bytes with its header line that starts with key replaced by
// line, the hash made right again, so that only the header's own checks
// can refuse it.
QByteArray forged(const QByteArray &bytes, const QByteArray &key, const QByteArray &line)
{
    QList<QByteArray> header = bytes.first(bytes.indexOf("blake2b-256 ")).split('\n');
    header.removeLast();
    const qsizetype bodyAt = bytes.indexOf('\n', bytes.indexOf("blake2b-256 ")) + 1;
    const QByteArray body = bytes.sliced(bodyAt);
    for (QByteArray &l : header) {
        if (l.startsWith(key))
            l = line;
    }
    const QByteArray hashed = header.join('\n') + '\n';
    const QByteArray hash =
        QCryptographicHash::hash(hashed + body, QCryptographicHash::Blake2b_256).toHex();
    return hashed + "blake2b-256 " + hash + '\n' + body;
}

enum class NotAFile {
    Fifo,
    LinkToZero,
    LinkToCopy,
    LinkToNothing,
    Folder,
    PastTheBound,
    PastItsHeader
};

// Caps the memory of the child process would start (in MiB), so a read
// that never ends fails it soon instead of filling the machine's memory. The
// sanitizer reserves far more address space than it uses, and is capped by
// its own option instead.
void boundMemory(QProcess &child, int megabytes)
{
#if defined(__SANITIZE_ADDRESS__)
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString options = environment.value(u"ASAN_OPTIONS"_s);
    environment.insert(u"ASAN_OPTIONS"_s, options + (options.isEmpty() ? u""_s : u":"_s) +
                                              u"max_allocation_size_mb=%1"_s.arg(megabytes / 2));
    child.setProcessEnvironment(environment);
#else
    child.setChildProcessModifier([megabytes] {
        const rlimit cap{rlim_t(megabytes) << 20, rlim_t(megabytes) << 20};
        ::setrlimit(RLIMIT_AS, &cap);
    });
#endif
}

} // namespace

class RecoveryCopyTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString page() const { return m_dir.filePath(u"brelu.mdb"_s); }
    QString copyPath() const { return page() + u".recovery"_s; }

private Q_SLOTS:
    void init()
    {
        const QDir dir(m_dir.path());
        for (const QFileInfo &entry : dir.entryInfoList(QDir::AllEntries | QDir::Hidden |
                                                        QDir::System | QDir::NoDotAndDotDot))
            QVERIFY(entry.isDir() && !entry.isSymLink() ? QDir(entry.filePath()).removeRecursively()
                                                        : QFile::remove(entry.filePath()));
    }

    void besideThePageFile()
    {
        QCOMPARE(RecoveryCopy(page()).path(), copyPath());
        // Beside the file a link leads to, which the page's lock guards.
        QVERIFY(writeFile(page(), "page"));
        const QString link = m_dir.filePath(u"link.mdb"_s);
        QVERIFY(QFile::link(page(), link));
        QCOMPARE(RecoveryCopy(link).path(), copyPath());
    }

    void roundTrip_data()
    {
        QTest::addColumn<PageFields>("fields");
        QTest::newRow("empty page") << PageFields{};
        QTest::newRow("ordinary") << sample().fields;
        // Exactly as the page held them: breaks, no-break spaces, accents, a
        // lone surrogate and a character outside the BMP.
        QTest::newRow("every kind of unit") << pageFields(
            {u"A\r\nB\rC\nD"_s, u"É\u00A0Œ"_s, QString(QChar(0xD800)) + u"X\U0001F600"_s,
             u"\u2029"_s, u"-3"_s, u"0"_s});
        QTest::newRow("fields at the bound") << pageFields(
            {QString(brelu::FieldBound, u'R'), QString(brelu::FieldBound, u'*'),
             QString(brelu::FieldBound, u'P'), QString(brelu::FieldBound, u'L'), u"0"_s, u"0"_s});
    }

    void roundTrip()
    {
        QFETCH(PageFields, fields);
        const RecoveryCopy copy(page());
        QCOMPARE(RecoveryCopy::decode(RecoveryCopy::encode(content(fields))), content(fields));
        QCOMPARE(copy.write(content(fields)), QString());
        const RecoveryCopy::Reading reading = copy.read();
        QCOMPARE(reading.state, RecoveryCopy::State::Read);
        QCOMPARE(reading.content, content(fields));
        QCOMPARE(contents(copyPath()), RecoveryCopy::encode(content(fields)));
        // A second write replaces the first whole.
        QCOMPARE(copy.write(sample()), QString());
        QCOMPARE(copy.read().content, sample());
    }

    // A copy as the format's first version wrote it, byte for byte: a copy
    // that an earlier run left still reads, each field in its place.
    void formatOne()
    {
        const QByteArray bytes =
            "BreluRecoveryCopy 1\n"
            "written 2026-12-22T13:05:07.123Z\n"
            "lengths 12 12 13 7 2 1\n"
            "blake2b-256 136bdd4562b799b0f6d4009fffc378b9e145aab3628bb74c72684e6a03b1f6d1\n" +
            QByteArray::fromHex(
                "4c00450020004300480041005400200044004f0052005400"     // LE CHAT DORT
                "2a002a0020002a002a002a002a0020002a002a002a002a00"     // ** **** ****
                "4c004500200043004800490045004e00200044004f0052005300" // LE CHIEN DORS
                "4100200043002000540054002000"                         // A C TT
                "31003000"                                             // 10
                "3300");                                               // 3
        QCOMPARE(RecoveryCopy::decode(bytes), sample());
        QCOMPARE(RecoveryCopy::encode(sample()), bytes);
    }

    // The journal rides in the second version, each text as the page held it.
    void journalRoundTrip()
    {
        const RecoveryContent copy = withJournal(u"Zoé"_s);
        const QByteArray bytes = RecoveryCopy::encode(copy);
        QVERIFY(bytes.startsWith("BreluRecoveryCopy 2\n"));
        QCOMPARE(RecoveryCopy::decode(bytes), copy);
        QCOMPARE(RecoveryCopy(page()).write(copy), QString());
        QCOMPARE(RecoveryCopy(page()).read().content, copy);
        // A copy of the first version holds no journal, which is not an empty one.
        QCOMPARE(RecoveryCopy::decode(RecoveryCopy::encode(sample()))->journal, std::nullopt);
    }

    // The puzzles played before ride in the third version, after the journal.
    void archiveRoundTrip()
    {
        const RecoveryContent copy = withArchive(u"LA MER"_s);
        const QByteArray bytes = RecoveryCopy::encode(copy);
        QVERIFY(bytes.startsWith("BreluRecoveryCopy 3\n"));
        QCOMPARE(RecoveryCopy::decode(bytes), copy);
        QCOMPARE(RecoveryCopy(page()).write(copy), QString());
        QCOMPARE(RecoveryCopy(page()).read().content, copy);
        // An empty season is one: the copy holds it, not the file's.
        RecoveryContent empty = withJournal(u"Zoé"_s);
        empty.archive = QList<brelu::Puzzle>();
        QCOMPARE(RecoveryCopy::decode(RecoveryCopy::encode(empty)), empty);
        QCOMPARE(RecoveryCopy::decode(RecoveryCopy::encode(withJournal(u"Zoé"_s)))->archive,
                 std::nullopt);
    }

    // The barème rides in the fourth version, after the lengths, with the
    // journal and with or without the puzzles played before.
    void baremeRoundTrip_data()
    {
        QTest::addColumn<RecoveryContent>("copy");
        RecoveryContent withoutPuzzles = withJournal(u"Zoé"_s);
        withoutPuzzles.bareme = brelu::Bareme{2, 10, -1};
        RecoveryContent withPuzzles = withArchive(u"LA MER"_s);
        withPuzzles.bareme = brelu::Bareme{1'000, 100'000, -1'000};
        QTest::newRow("without the puzzles") << withoutPuzzles;
        QTest::newRow("with the puzzles") << withPuzzles;
    }
    void baremeRoundTrip()
    {
        QFETCH(RecoveryContent, copy);
        const QByteArray bytes = RecoveryCopy::encode(copy);
        QVERIFY(bytes.startsWith("BreluRecoveryCopy 4\n"));
        const brelu::Bareme &b = *copy.bareme;
        QVERIFY(bytes.contains("\nbareme " + QByteArray::number(b.perLetter) + ' ' +
                               QByteArray::number(b.winnerBonus) + ' ' +
                               QByteArray::number(b.emptyCost) + '\n'));
        QCOMPARE(RecoveryCopy::decode(bytes), copy);
        QCOMPARE(RecoveryCopy(page()).write(copy), QString());
        QCOMPARE(RecoveryCopy(page()).read().content, copy);
        // A copy of an earlier version holds no barème.
        QCOMPARE(RecoveryCopy::decode(RecoveryCopy::encode(withArchive(u"LA MER"_s)))->bareme,
                 std::nullopt);
    }

    void badBareme_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        RecoveryContent copy = withJournal(u"Zoé"_s);
        copy.bareme = brelu::Bareme{2, 10, -1};
        const QByteArray good = RecoveryCopy::encode(copy);
        // The line as written, forged again, still reads: only the changes below refuse.
        QVERIFY(RecoveryCopy::decode(forged(good, "bareme", "bareme 2 10 -1")));
        QTest::newRow("a letter past its bound") << forged(good, "bareme", "bareme 1001 10 -1");
        QTest::newRow("a cost that gives") << forged(good, "bareme", "bareme 2 10 1");
        QTest::newRow("two figures") << forged(good, "bareme", "bareme 2 10");
        QTest::newRow("four figures") << forged(good, "bareme", "bareme 2 10 -1 0");
        QTest::newRow("a signed plus") << forged(good, "bareme", "bareme +2 10 -1");
        QTest::newRow("a lone minus") << forged(good, "bareme", "bareme 2 - -1");
        QTest::newRow("a fraction") << forged(good, "bareme", "bareme 2.5 10 -1");
        QTest::newRow("two spaces") << forged(good, "bareme", "bareme 2  10 -1");
        QTest::newRow("no barème line")
            << QByteArray(RecoveryCopy::encode(withJournal(u"Zoé"_s)))
                   .replace("BreluRecoveryCopy 2", "BreluRecoveryCopy 4");
    }
    void badBareme()
    {
        QFETCH(QByteArray, bytes);
        QCOMPARE(RecoveryCopy::decode(bytes), std::nullopt);
    }

    void badArchive_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray good = RecoveryCopy::encode(withArchive(u"LA MER"_s));
        const QByteArray line = good.sliced(good.indexOf("archive "));
        const qint64 size = line.first(line.indexOf('\n')).sliced(8).toLongLong();
        QTest::newRow("torn in the puzzles") << good.chopped(3);
        QTest::newRow("a length too long")
            << forged(good, "archive", "archive " + QByteArray::number(size + 2));
        QTest::newRow("a length too short")
            << forged(good, "archive", "archive " + QByteArray::number(size - 2));
        QTest::newRow("a sentence past the bound")
            << RecoveryCopy::encode(withArchive(QString(brelu::ProposalBound + 1, u'A')));
        QTest::newRow("no archive line")
            << QByteArray(RecoveryCopy::encode(withJournal(u"Zoé"_s)))
                   .replace("BreluRecoveryCopy 2", "BreluRecoveryCopy 3");
    }
    void badArchive()
    {
        QFETCH(QByteArray, bytes);
        QCOMPARE(RecoveryCopy::decode(bytes), std::nullopt);
    }

    void badJournal_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray good = RecoveryCopy::encode(withJournal(u"Zoé"_s));
        const qsizetype size = good.size() - good.indexOf('\n', good.indexOf("blake2b-256 ")) - 1 -
                               2 * (12 + 12 + 13 + 7 + 2 + 1);
        // The length as written, forged again, still reads: only the changes below refuse.
        QVERIFY(
            RecoveryCopy::decode(forged(good, "journal", "journal " + QByteArray::number(size))));
        QTest::newRow("torn in the journal") << good.chopped(3);
        QTest::newRow("a journal length too long")
            << forged(good, "journal", "journal " + QByteArray::number(size + 2));
        QTest::newRow("a journal length too short")
            << forged(good, "journal", "journal " + QByteArray::number(size - 2));
        QTest::newRow("a signed journal length")
            << forged(good, "journal", "journal +" + QByteArray::number(size));
        QTest::newRow("a name past the bound")
            << RecoveryCopy::encode(withJournal(QString(brelu::PlayerNameBound + 1, u'n')));
        QTest::newRow("no journal line")
            << QByteArray(RecoveryCopy::encode(sample()))
                   .replace("BreluRecoveryCopy 1", "BreluRecoveryCopy 2");
    }
    void badJournal()
    {
        QFETCH(QByteArray, bytes);
        QCOMPARE(RecoveryCopy::decode(bytes), std::nullopt);
    }

    void badCopy_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray good = RecoveryCopy::encode(sample());
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("the first line alone") << good.first(good.indexOf('\n') + 1);
        QTest::newRow("torn in the header") << good.first(40);
        QTest::newRow("torn in the body") << good.chopped(3);
        QTest::newRow("one byte more") << good + 'x';
        QByteArray flipped = good;
        flipped[flipped.size() - 5] = flipped[flipped.size() - 5] ^ 1;
        QTest::newRow("one body bit changed") << flipped;
        QTest::newRow("a page file")
            << QByteArray("SQLite format 3\0", 16) + QByteArray(4080, '\0');
        QTest::newRow("text of another program") << QByteArray("[General]\nref=LE CHAT\n");
        QTest::newRow("another version")
            << QByteArray(good).replace("BreluRecoveryCopy 1", "BreluRecoveryCopy 2");
        PageFields tooLong = sample().fields;
        tooLong.lettres = QString(brelu::FieldBound + 1, u'L');
        QTest::newRow("a field past the bound") << RecoveryCopy::encode(content(tooLong));
        QTest::newRow("a signed length") << forged(good, "lengths", "lengths +12 12 13 8 2 1");
        QTest::newRow("five lengths") << forged(good, "lengths", "lengths 12 12 13 8 3");
        QTest::newRow("no time") << forged(good, "written", "written yesterday");
    }

    // Whatever the file holds that is not a whole copy reads Bad, never half a page.
    void badCopy()
    {
        QFETCH(QByteArray, bytes);
        QCOMPARE(RecoveryCopy::decode(bytes), std::nullopt);
        QVERIFY(writeFile(copyPath(), bytes));
        QCOMPARE(RecoveryCopy(page()).read().state, RecoveryCopy::State::Bad);
    }

    void notARegularFile_data()
    {
        QTest::addColumn<NotAFile>("kind");
        QTest::addColumn<int>("megabytes"); // the child's memory
        QTest::newRow("a FIFO") << NotAFile::Fifo << 2048;
        QTest::newRow("a link to /dev/zero") << NotAFile::LinkToZero << 2048;
        // The program never makes a link: even one to a whole copy is none.
        QTest::newRow("a link to a whole copy") << NotAFile::LinkToCopy << 2048;
        QTest::newRow("a link to nothing") << NotAFile::LinkToNothing << 2048;
        QTest::newRow("a folder") << NotAFile::Folder << 2048;
        QTest::newRow("a file past the bound") << NotAFile::PastTheBound << 2048;
        // 1.1 GB, within the bound, but far past the size its header
        // declares: refused by its size, its body never read.
        QTest::newRow("a whole header, then zeros") << NotAFile::PastItsHeader << 256;
    }

    // Whatever else holds the copy's name reads Bad at once: it is never
    // followed, waited on (a FIFO blocks its open) nor read to its end
    // (/dev/zero has none), and the name itself moves aside. The read runs in
    // a child with bounded memory, so a read that hangs or grows fails here.
    void notARegularFile()
    {
        QFETCH(NotAFile, kind);
        QFETCH(int, megabytes);
        const QString writer = QCoreApplication::applicationDirPath() + u"/store_recovery_writer"_s;
        QVERIFY2(QFile::exists(writer), qPrintable(writer));
        const QString whole = m_dir.filePath(u"whole"_s);
        QVERIFY(writeFile(whole, RecoveryCopy::encode(sample())));
        const QByteArray name = QFile::encodeName(copyPath());
        QString target;
        switch (kind) {
        case NotAFile::Fifo:
            QCOMPARE(::mkfifo(name.constData(), 0600), 0);
            break;
        case NotAFile::LinkToZero:
            target = u"/dev/zero"_s;
            break;
        case NotAFile::LinkToCopy:
            target = whole;
            break;
        case NotAFile::LinkToNothing:
            target = m_dir.filePath(u"gone"_s);
            break;
        case NotAFile::Folder:
            QVERIFY(QDir(m_dir.path()).mkdir(u"brelu.mdb.recovery"_s));
            break;
        case NotAFile::PastTheBound: {
            QFile past(copyPath());
            QVERIFY(past.open(QIODevice::WriteOnly));
            QVERIFY(past.write(RecoveryCopy::encode(sample())) > 0);
            QVERIFY(past.resize(512 + 2 * 6 * qint64(brelu::FieldBound) + 1));
            break;
        }
        case NotAFile::PastItsHeader: {
            QFile past(copyPath());
            QVERIFY(past.open(QIODevice::WriteOnly));
            QVERIFY(past.write(RecoveryCopy::encode(sample())) > 0);
            QVERIFY(past.resize(qint64(1100) << 20));
            break;
        }
        }
        if (!target.isEmpty())
            QCOMPARE(::symlink(QFile::encodeName(target).constData(), name.constData()), 0);
        struct stat before;
        QCOMPARE(::lstat(name.constData(), &before), 0);

        QProcess child;
        boundMemory(child, megabytes);
        child.start(writer, {page(), u"read"_s});
        if (!child.waitForFinished(10000)) {
            child.kill();
            child.waitForFinished();
            QFAIL("the read of the copy does not end");
        }
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        const QString aside = copyPath() + u".bad"_s;
        QCOMPARE(child.readAllStandardOutput(), "Bad\n" + QFile::encodeName(aside) + '\n');

        // The name moved, a link as a link, and nothing it leads to changed.
        struct stat after;
        QCOMPARE(::lstat(QFile::encodeName(aside).constData(), &after), 0);
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_mode & S_IFMT, before.st_mode & S_IFMT);
        QVERIFY(!QFileInfo::exists(copyPath()) && !QFileInfo(copyPath()).isSymLink());
        if (!target.isEmpty())
            QCOMPARE(QFileInfo(aside).symLinkTarget(), target);
        QCOMPARE(contents(whole), RecoveryCopy::encode(sample()));
    }

    void anotherUsersCopy_data()
    {
        // The files beside the page, each "NAME UID" (">NAME UID" for a link
        // to /dev/zero), made by root and given to UID; the name this user's
        // copy then takes ("" for none); each user told of a copy, "UID LOGIN".
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("mine");
        QTest::addColumn<QStringList>("told");
        QTest::newRow("another user's copy at the first name")
            << QStringList{u"brelu.mdb.recovery 65534"_s} << u"brelu.mdb.root.recovery"_s
            << QStringList{u"65534 nobody"_s};
        QTest::newRow("another user's copy at their own name")
            << QStringList{u"brelu.mdb.nobody.recovery 65534"_s} << u"brelu.mdb.recovery"_s
            << QStringList{u"65534 nobody"_s};
        // Written while another user's copy had the first name: found again.
        QTest::newRow("this user's own name and another user's first name")
            << QStringList{u"brelu.mdb.recovery 65534"_s, u"brelu.mdb.root.recovery 0"_s}
            << u"brelu.mdb.root.recovery"_s << QStringList{u"65534 nobody"_s};
        QTest::newRow("both names other users'")
            << QStringList{u"brelu.mdb.recovery 65534"_s, u"brelu.mdb.root.recovery 61234"_s}
            << QString() << QStringList{u"65534 nobody"_s, u"61234 "_s};
        QTest::newRow("a user the system does not know")
            << QStringList{u"brelu.mdb.recovery 61234"_s} << u"brelu.mdb.root.recovery"_s
            << QStringList{u"61234 "_s};
        // Neither is a copy: nothing to tell, and neither is touched.
        QTest::newRow("another user's link") << QStringList{u">brelu.mdb.recovery 65534"_s}
                                             << u"brelu.mdb.root.recovery"_s << QStringList();
        QTest::newRow("another user's copy set aside")
            << QStringList{u"brelu.mdb.recovery.bad 65534"_s} << u"brelu.mdb.recovery"_s
            << QStringList();
    }

    // In a folder that several users write, each user's copy has a name of
    // its own; another user's file is told by its owner and its time, and
    // never read, set aside, removed or written over, even by a copy whose
    // name it took after that copy's was chosen. Ownership is given by root.
    void anotherUsersCopy()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, mine);
        QFETCH(QStringList, told);
        if (::geteuid() != 0)
            QSKIP("other users' files are made by root");
        if (::getpwuid(61234) || !::getpwuid(65534))
            QSKIP("uid 61234 must be no user, and 65534 nobody");
        const RecoveryCopy chosenBefore(page());
        QHash<QString, QByteArray> bytes;
        QStringList links;
        for (const QString &file : files) {
            const QStringList parts = file.split(u' ');
            const bool link = parts[0].startsWith(u'>');
            const QString name = m_dir.filePath(parts[0].mid(link ? 1 : 0));
            const QByteArray encoded = QFile::encodeName(name);
            if (link) {
                links << name;
                QCOMPARE(::symlink("/dev/zero", encoded.constData()), 0);
            } else {
                bytes[name] = RecoveryCopy::encode(sample());
                QVERIFY(writeFile(name, bytes[name]));
                const timespec times[2] = {{Written.toSecsSinceEpoch(), 0},
                                           {Written.toSecsSinceEpoch(), 0}};
                QCOMPARE(::utimensat(AT_FDCWD, encoded.constData(), times, 0), 0);
            }
            QCOMPARE(::lchown(encoded.constData(), parts[1].toUInt(), 0), 0);
        }

        const RecoveryCopy copy(page());
        QCOMPARE(copy.path(), mine.isEmpty() ? QString() : m_dir.filePath(mine));
        QStringList said;
        for (const brelu::OthersCopy &other : RecoveryCopy::othersBeside(page())) {
            said << QString::number(other.owner) + u' ' + other.ownerName;
            QCOMPARE(other.modified, Written.addMSecs(-123));
        }
        QCOMPARE(said, told);
        if (!copy.path().isEmpty()) {
            QVERIFY(copy.read().state != RecoveryCopy::State::Others);
            QCOMPARE(copy.write(sample()), QString());
            QCOMPARE(copy.read().content, sample());
            QVERIFY(copy.remove());
        }
        // The first name, chosen before another user's file came there.
        if (bytes.contains(chosenBefore.path()) && !said.isEmpty()) {
            QCOMPARE(chosenBefore.read().state, RecoveryCopy::State::Others);
            QCOMPARE(chosenBefore.setAside(), QString());
            QVERIFY(!chosenBefore.remove());
            QVERIFY(!chosenBefore.write(sample()).isEmpty());
        }
        for (auto file = bytes.cbegin(); file != bytes.cend(); ++file) {
            if (file.key() != copy.path())
                QCOMPARE(contents(file.key()), file.value());
        }
        for (const QString &link : links)
            QCOMPARE(QFileInfo(link).symLinkTarget(), u"/dev/zero"_s);
    }

    void missingOrNoPage()
    {
        QCOMPARE(RecoveryCopy(page()).read().state, RecoveryCopy::State::Missing);
        QVERIFY(RecoveryCopy(page()).remove());
        const RecoveryCopy none;
        QCOMPARE(none.read().state, RecoveryCopy::State::Missing);
        QVERIFY(!none.write(sample()).isEmpty());
        QVERIFY(QDir(m_dir.path()).isEmpty(QDir::Files | QDir::Hidden));
    }

    // A write that cannot be made leaves the copy there was.
    void failedWrite()
    {
        const RecoveryCopy copy(page());
        QCOMPARE(copy.write(sample()), QString());
        const QString missingFolder = m_dir.filePath(u"gone/brelu.mdb"_s);
        QVERIFY(!RecoveryCopy(missingFolder).write(sample()).isEmpty());
        QVERIFY(QFile::remove(copyPath()));
        QVERIFY(QDir(m_dir.path()).mkdir(u"brelu.mdb.recovery"_s));
        QVERIFY(!copy.write(sample()).isEmpty());
        QVERIFY(QDir(m_dir.path()).rmdir(u"brelu.mdb.recovery"_s));
    }

    // On a disk too full for the new copy the system takes part of a write
    // and reports no error, only a short count: the old copy stays, whole,
    // and no torn file is left beside it.
    void fullDiskKeepsTheOldCopy()
    {
        const QString writer = QCoreApplication::applicationDirPath() + u"/store_recovery_writer"_s;
        QVERIFY2(QFile::exists(writer), qPrintable(writer));
        if (QProcess::execute(u"unshare"_s, {u"-m"_s, u"true"_s}) != 0)
            QSKIP("no mount namespace of the test's own (unshare -m)");
        QTemporaryDir disk;
        QVERIFY(disk.isValid());
        // The 1 MiB disk lives in the child's own mount namespace; the copy
        // left on it is brought out to be read here.
        const QString script = u"mount -t tmpfs -o size=1M tmpfs \"$1\" || exit 77\n"
                               u"\"$2\" \"$1/brelu.mdb\" full || exit 1\n"
                               u"cp \"$1/brelu.mdb.recovery\" \"$3/\""_s;
        QProcess child;
        child.start(u"unshare"_s, {u"-m"_s, u"sh"_s, u"-c"_s, script, u"sh"_s, disk.path(), writer,
                                   m_dir.path()});
        QVERIFY(child.waitForFinished(30000));
        const QByteArray errors = child.readAllStandardError();
        if (child.exitCode() == 77)
            QSKIP("no tmpfs can be mounted here");
        QVERIFY2(child.exitCode() == 0, errors.constData());
        const QList<QByteArray> lines = child.readAllStandardOutput().split('\n');
        QVERIFY2(lines.size() >= 2 && !lines[0].isEmpty(), "the write on a full disk succeeded");
        // Beside the copy, the file that filled the disk, and no leftover.
        QCOMPARE(lines.sliced(1), QList<QByteArray>({"brelu.mdb.recovery", "filler", ""}));
        const RecoveryCopy::Reading reading = RecoveryCopy(page()).read();
        QCOMPARE(reading.state, RecoveryCopy::State::Read);
        QCOMPARE(reading.content, fullDiskCopy(false));
    }

    // Each bad copy is kept under a name of its own, its bytes as they were.
    void setAside()
    {
        const RecoveryCopy copy(page());
        QVERIFY(writeFile(copyPath(), "first"));
        QCOMPARE(copy.setAside(), copyPath() + u".bad"_s);
        QVERIFY(writeFile(copyPath(), "second"));
        QCOMPARE(copy.setAside(), copyPath() + u".bad.2"_s);
        QVERIFY(writeFile(copyPath(), "third"));
        QCOMPARE(copy.setAside(), copyPath() + u".bad.3"_s);
        QCOMPARE(copy.read().state, RecoveryCopy::State::Missing);
        QCOMPARE(contents(copyPath() + u".bad"_s), "first");
        QCOMPARE(contents(copyPath() + u".bad.2"_s), "second");
        QCOMPARE(contents(copyPath() + u".bad.3"_s), "third");
        QCOMPARE(copy.setAside(), QString()); // nothing left to move
    }

    // The copy, and a bad one set aside, are the master's alone whatever the
    // umask, even where an earlier copy was readable by all.
    void theMastersAlone()
    {
        const mode_t umask = ::umask(022);
        const auto restore = qScopeGuard([umask] { ::umask(umask); });
        const RecoveryCopy copy(page());
        QCOMPARE(copy.write(sample()), QString());
        QCOMPARE(modeOf(copyPath()), 0600);
        QVERIFY(QFile::setPermissions(copyPath(), QFile::ReadOwner | QFile::WriteOwner |
                                                      QFile::ReadGroup | QFile::ReadOther));
        QCOMPARE(copy.write(sample()), QString());
        QCOMPARE(modeOf(copyPath()), 0600);

        QVERIFY(QFile::remove(copyPath()));
        QVERIFY(writeFile(copyPath(), "torn"));
        QCOMPARE(modeOf(copyPath()), 0644);
        QCOMPARE(copy.setAside(), copyPath() + u".bad"_s);
        QCOMPARE(modeOf(copyPath() + u".bad"_s), 0600);
    }

    // A process killed at any moment of its writes leaves the last copy it
    // finished or the one it was writing, whole.
    void killLeavesAWholeCopy()
    {
        const QString writer = QCoreApplication::applicationDirPath() + u"/store_recovery_writer"_s;
        QVERIFY2(QFile::exists(writer), qPrintable(writer));
        const quint32 seed = QRandomGenerator::global()->generate();
        QRandomGenerator random(seed);
        for (int kill = 0; kill < 30; ++kill) {
            QProcess process;
            process.start(writer, {page()});
            QVERIFY2(process.waitForReadyRead(5000), process.readAllStandardError().constData());
            QThread::usleep(random.bounded(20000));
            process.kill();
            QVERIFY(process.waitForFinished(5000));
            const int lastReported =
                process.readAllStandardOutput().trimmed().split('\n').last().toInt();

            const RecoveryCopy::Reading reading = RecoveryCopy(page()).read();
            const QString context =
                u"seed %1, kill %2, last reported %3"_s.arg(seed).arg(kill).arg(lastReported);
            QVERIFY2(reading.state == RecoveryCopy::State::Read, qPrintable(context));
            const int n = reading.content.fields.lettres_trouvées.toInt();
            QVERIFY2(n == lastReported || n == lastReported + 1, qPrintable(context));
            QVERIFY2(reading.content == crashCopy(n), qPrintable(context));
        }
    }
};

QTEST_GUILESS_MAIN(RecoveryCopyTest)
#include "recoverycopy_test.moc"
