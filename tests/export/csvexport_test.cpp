#include "export/csvexport.h"
#include "model/texts.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <ctime>

using namespace Qt::StringLiterals;
using namespace brelu;

namespace {

// 2026-12-22 13:05:09 and 13:07:41 UTC, 14:05:09 and 14:07:41 in Paris;
// 2026-07-14 10:00:00 and 10:00:30 UTC, noon in Paris (summer time).
constexpr qint64 December = 1797944709000;
// These are milliseconds since 1970 in UTC. This one is 152000 ms after the previous, which is 2
// min 32 s: from 13:05:09 to 13:07:41.
constexpr qint64 December2 = 1797944861000;
constexpr qint64 July = 1784023200000;
constexpr qint64 July2 = 1784023230000;

// The parameters stand in another order than the fields of Turn, whose player comes last. A word
// of 0 is written as an empty last field, as the expected lines show.
Turn turn(qint32 number, qint64 when, const QString &player, const QString &proposal, qint64 found,
          qint64 left, qint32 word = 0)
{
    return {number, when, proposal, found, left, word, player};
}

// A season whose texts hold every character a CSV reader may trip on: quotes,
// commas, line breaks of all three kinds, spaces at the ends, accents, an
// emoji, right-to-left text; and a puzzle with no turn, which gives no line.
const QList<Puzzle> &season()
{
    // Built once, on the first call, and never changed, so the returned reference stays good for
    // the whole run.
    static const QList<Puzzle> puzzles = {
        {u"LE \"CHAT\", DORT."_s,
         {turn(1, December, u"Zoé"_s, u"LE CHAT, DORT."_s, 3, 6),
          turn(2, December2, u"O'Brien, \"Jr\""_s, u"LE\r\nCHAT\rDORT\n."_s, 6, 0, 2)}},
        {u"RIEN"_s, {}},
        {u"ÇA VA ? ŒUF À L'ÂTRE"_s,
         {turn(1, July, u" 😀 שלום "_s, u"ÇA VA ?"_s, 0, 12),
          turn(2, July2, QString(), u"=1+2"_s, 12, 0)}},
    };
    return puzzles;
}

// Two letters a letter, ten for the winner, one taken for an empty turn.
constexpr Bareme Forum{2, 10, -1};

// What a reader must find in season()'s file exported with Forum, field for
// field. A turn's points are its own, even with no player to count them.
const QList<QStringList> &seasonRows()
{
    static const QList<QStringList> rows = {
        texts::CsvHeader.toString().split(u','),
        {u"2026-12-22"_s, u"LE \"CHAT\", DORT."_s, u"1"_s, u"2026-12-22 14:05:09"_s, u"Zoé"_s,
         u"LE CHAT, DORT."_s, u"3"_s, u"6"_s, u""_s, u"6"_s},
        {u"2026-12-22"_s, u"LE \"CHAT\", DORT."_s, u"2"_s, u"2026-12-22 14:07:41"_s,
         u"O'Brien, \"Jr\""_s, u"LE\r\nCHAT\rDORT\n."_s, u"6"_s, u"0"_s, u"2"_s, u"22"_s},
        {u"2026-07-14"_s, u"ÇA VA ? ŒUF À L'ÂTRE"_s, u"1"_s, u"2026-07-14 12:00:00"_s,
         u" 😀 שלום "_s, u"ÇA VA ?"_s, u"0"_s, u"12"_s, u""_s, u"-1"_s},
        {u"2026-07-14"_s, u"ÇA VA ? ŒUF À L'ÂTRE"_s, u"2"_s, u"2026-07-14 12:00:30"_s, u""_s,
         u"'=1+2"_s, u"12"_s, u"0"_s, u""_s, u"34"_s},
    };
    return rows;
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    // A file that can't be opened gives a text of its own, so that it isn't mistaken for an empty
    // file in a comparison.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("no file");
}

// Turns a JSON array of arrays of strings into rows. Input that is not valid JSON, such as the
// empty output of a failed run(), gives no rows, and the comparison with seasonRows() then fails.
QList<QStringList> fromJson(const QByteArray &json)
{
    QList<QStringList> rows;
    for (const QJsonValue &row : QJsonDocument::fromJson(json).array())
        rows.append(row.toVariant().toStringList());
    return rows;
}

// Runs program with arguments to its end; its standard output, and a failure
// that names its standard error.
QByteArray run(const QString &program, const QStringList &arguments, int seconds = 30)
{
    QProcess child;
    child.start(program, arguments);
    // waitForFinished() counts in milliseconds. A failure is logged here and not raised, so the
    // caller's own comparison is what fails the test.
    if (!child.waitForFinished(seconds * 1000) || child.exitCode() != 0)
        qWarning("%s: %s", qPrintable(program), child.readAllStandardError().constData());
    return child.exitCode() == 0 ? child.readAllStandardOutput() : QByteArray();
}

} // namespace

class CsvExportTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void timesAcrossOffsetChanges_data();
    void timesAcrossOffsetChanges();
    void fieldQuoting_data();
    void fieldQuoting();
    void wholeFile();
    void readBackWithPython();
    void readBackWithCalc();
    void refusedPaths_data();
    void refusedPaths();
    void fullDiskLeavesThePreviousFile();

private:
    // Shared by the tests and removed with its content when the test object goes. The exports use
    // different file names in it, so that one test doesn't read another's file.
    QTemporaryDir m_dir;
};

void CsvExportTest::initTestCase()
{
    // The lines give local times: the test's are Paris's, summer and winter.
    qputenv("TZ", "Europe/Paris");
    // tzset() makes the C library read TZ again; without it a zone picked up earlier could stay in
    // force and the expected hours would be wrong.
    tzset();
    QVERIFY(m_dir.isValid());
}

void CsvExportTest::fieldQuoting_data()
{
    // Each row pairs a player's name with the exact bytes it must become in the file, surrounding
    // quotes included.
    QTest::addColumn<QString>("player");
    QTest::addColumn<QByteArray>("field");
    QTest::newRow("plain") << u"Zoé"_s << "Zoé"_ba;
    QTest::newRow("empty") << QString() << ""_ba;
    QTest::newRow("comma") << u"A, B"_s << "\"A, B\""_ba;
    QTest::newRow("quotes doubled") << u"say \"hi\""_s << "\"say \"\"hi\"\"\""_ba;
    // One quote is doubled to two and then enclosed in two more, which makes four.
    QTest::newRow("lone quote") << u"\""_s << "\"\"\"\""_ba;
    QTest::newRow("CR LF") << u"A\r\nB"_s << "\"A\r\nB\""_ba;
    QTest::newRow("lone LF") << u"A\nB"_s << "\"A\nB\""_ba;
    QTest::newRow("lone CR") << u"A\rB"_s << "\"A\rB\""_ba;
    // Enclosing the field keeps its outer spaces from being trimmed by a reader that strips bare
    // fields.
    QTest::newRow("spaces at the ends") << u" A "_s << "\" A \""_ba;
    QTest::newRow("inner space and apostrophe") << u"l'ami Jo"_s << "l'ami Jo"_ba;
    // The separator is the comma, so a semicolon or a tab needs no quotes.
    QTest::newRow("semicolon and tab") << u"a;b\tc"_s << "a;b\tc"_ba;
    // What a spreadsheet would run or turn into a number stays text.
    QTest::newRow("formula") << u"=HYPERLINK(\"x\")"_s << "\"'=HYPERLINK(\"\"x\"\")\""_ba;
    QTest::newRow("plus") << u"+33"_s << "'+33"_ba;
    QTest::newRow("minus") << u"-Léo-"_s << "'-Léo-"_ba;
    QTest::newRow("at") << u"@Zoé"_s << "'@Zoé"_ba;
    // An equals sign matters at the start of the field; further in, the text stays as it is.
    QTest::newRow("equals inside") << u"a=b"_s << "a=b"_ba;
}

void CsvExportTest::timesAcrossOffsetChanges_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<qint64>("first"); // UTC, ms
    QTest::addColumn<qint64>("step");
    // Paris leaves winter time at 01:00 UTC on 2026-03-29 and comes back
    // at 01:00 UTC on 2026-10-25; Lord Howe Island moves half an hour at
    // 15:30 UTC on 2026-10-03, in the middle of an hour of UTC.
    QTest::newRow("Paris, spring") << "Europe/Paris"_ba << qint64(1774742400000) << qint64(37'000);
    QTest::newRow("Paris, autumn") << "Europe/Paris"_ba << qint64(1792886400000) << qint64(37'000);
    QTest::newRow("half-hour change")
        << "Australia/Lord_Howe"_ba << qint64(1791036000000) << qint64(61'000);
    QTest::newRow("no TZ, minutes apart") << QByteArray() << qint64(December) << qint64(600'000);
}

// Each turn's local time is the one Qt gives that instant, however the
// export spares its questions to the time zone.
void CsvExportTest::timesAcrossOffsetChanges()
{
    QFETCH(QByteArray, zone);
    QFETCH(qint64, first);
    QFETCH(qint64, step);
    const QByteArray kept = qgetenv("TZ");
    if (zone.isEmpty())
        qunsetenv("TZ");
    else
        qputenv("TZ", zone);
    tzset();
    const auto restore = qScopeGuard([&kept] {
        qputenv("TZ", kept);
        tzset();
    });
    if (!zone.isEmpty() && !QFile::exists(u"/usr/share/zoneinfo/"_s + QString::fromLatin1(zone)))
        QSKIP("the time zone's file is not installed (package tzdata)");
    Puzzle puzzle{u"A"_s, {}};
    for (qint32 i = 0; i < 200; ++i)
        puzzle.turns.append(turn(i + 1, first + i * step, u"Zoé"_s, u"A"_s, 1, 0));
    const QString path = m_dir.filePath(u"times.csv"_s);
    QCOMPARE(ExportTurnsCsv(path, {puzzle}, Bareme()), QString());
    const QList<QByteArray> lines = fileBytes(path).split('\n');
    QCOMPARE(lines.size(), puzzle.turns.size() + 2); // the header, and the last CR LF
    for (qsizetype i = 0; i < puzzle.turns.size(); ++i) {
        const QByteArray shown = QDateTime::fromMSecsSinceEpoch(puzzle.turns[i].when)
                                     .toString(u"yyyy-MM-dd HH:mm:ss")
                                     .toUtf8();
        QVERIFY2(lines[i + 1].contains("," + shown + ","), lines[i + 1].constData());
    }
}

void CsvExportTest::fieldQuoting()
{
    QFETCH(QString, player);
    QFETCH(QByteArray, field);
    const QString path = m_dir.filePath(u"field.csv"_s);
    const Puzzle puzzle{u"A"_s, {turn(1, December, player, u"A"_s, 1, 0)}};
    QCOMPARE(ExportTurnsCsv(path, {puzzle}, Bareme()), QString());
    QCOMPARE(fileBytes(path), texts::CsvHeader.toUtf8() +
                                  "\r\n2026-12-22,A,1,2026-12-22 14:05:09," + field +
                                  ",A,1,0,,1\r\n");
}

void CsvExportTest::wholeFile()
{
    const QString path = m_dir.filePath(u"season.csv"_s);
    QCOMPARE(ExportTurnsCsv(path, season(), Forum), QString());
    const QByteArray expected =
        texts::CsvHeader.toUtf8() +
        "\r\n"
        "2026-12-22,\"LE \"\"CHAT\"\", DORT.\",1,2026-12-22 14:05:09,Zoé,\"LE CHAT, "
        "DORT.\",3,6,,6\r\n"
        "2026-12-22,\"LE \"\"CHAT\"\", DORT.\",2,2026-12-22 14:07:41,\"O'Brien, \"\"Jr\"\"\","
        "\"LE\r\nCHAT\rDORT\n.\",6,0,2,22\r\n"
        "2026-07-14,ÇA VA ? ŒUF À L'ÂTRE,1,2026-07-14 12:00:00,\" 😀 שלום \",ÇA VA ?,0,12,,-1\r\n"
        "2026-07-14,ÇA VA ? ŒUF À L'ÂTRE,2,2026-07-14 12:00:30,,'=1+2,12,0,,34\r\n"_ba;
    QCOMPARE(fileBytes(path), expected);
    // Nothing beside it: the file took its name whole.
    QCOMPARE(QDir(m_dir.path()).entryList({u"season.csv*"_s}, QDir::Files | QDir::Hidden),
             QStringList{u"season.csv"_s});
}

void CsvExportTest::readBackWithPython()
{
    const QString python = QStandardPaths::findExecutable(u"python3"_s);
    if (python.isEmpty())
        QSKIP("python3 is not installed");
    const QString path = m_dir.filePath(u"python.csv"_s);
    QCOMPARE(ExportTurnsCsv(path, season(), Forum), QString());
    const QString reader = u"import csv, json, sys\n"
                           u"with open(sys.argv[1], encoding='utf-8', newline='') as f:\n"
                           u"    print(json.dumps(list(csv.reader(f, strict=True))))\n"_s;
    QCOMPARE(fromJson(run(python, {u"-c"_s, reader, path})), seasonRows());
}

// LibreOffice Calc opens the file as the master would (comma, double quote,
// UTF-8) and saves it as a flat spreadsheet; each cell is read back from it,
// a date or a time as the value Calc took it for.
void CsvExportTest::readBackWithCalc()
{
    const QString soffice = QStandardPaths::findExecutable(u"soffice"_s);
    const QString python = QStandardPaths::findExecutable(u"python3"_s);
    if (soffice.isEmpty() || python.isEmpty())
        QSKIP("LibreOffice Calc (libreoffice-calc-nogui) or python3 is not installed");
    const QString path = m_dir.filePath(u"calc.csv"_s);
    QCOMPARE(ExportTurnsCsv(path, season(), Forum), QString());
    QTemporaryDir profile;
    run(soffice,
        {u"-env:UserInstallation="_s + QUrl::fromLocalFile(profile.path()).toString(),
         u"--headless"_s, u"--norestore"_s, u"--infilter=CSV:44,34,76,1"_s, u"--convert-to"_s,
         u"fods"_s, u"--outdir"_s, m_dir.path(), path},
        180);
    const QString cells =
        u"import json, sys, xml.etree.ElementTree as ET\n"
        u"T = 'urn:oasis:names:tc:opendocument:xmlns:table:1.0'\n"
        u"X = 'urn:oasis:names:tc:opendocument:xmlns:text:1.0'\n"
        u"O = 'urn:oasis:names:tc:opendocument:xmlns:office:1.0'\n"
        u"def text(e):\n"
        u"    out = e.text or ''\n"
        u"    for c in e:\n"
        u"        if c.tag == '{%s}s' % X: out += ' ' * int(c.get('{%s}c' % X, '1'))\n"
        u"        elif c.tag == '{%s}line-break' % X: out += '\\n'\n"
        u"        else: out += text(c)\n"
        u"        out += c.tail or ''\n"
        u"    return out\n"
        u"rows = []\n"
        u"for row in ET.parse(sys.argv[1]).iter('{%s}table-row' % T):\n"
        u"    cells = []\n"
        u"    for cell in row.iter('{%s}table-cell' % T):\n"
        u"        n = int(cell.get('{%s}number-columns-repeated' % T, '1'))\n"
        u"        value = cell.get('{%s}date-value' % O)\n"
        u"        if value is None:\n"
        u"            value = '\\n'.join(text(p) for p in cell.iter('{%s}p' % X))\n"
        u"        cells += [value] * min(n, 10)\n"
        u"    if any(cells): rows.append((cells + [''] * 10)[:10])\n"
        u"print(json.dumps(rows))\n"_s;
    QList<QStringList> expected = seasonRows();
    // A line break of any kind is one in a cell; the dates are Calc's values.
    for (qsizetype i = 1; i < expected.size(); ++i) {
        expected[i][5].replace(u"\r\n"_s, u"\n"_s).replace(u'\r', u'\n');
        expected[i][3].replace(u' ', u'T');
    }
    QCOMPARE(fromJson(run(python, {u"-c"_s, cells, m_dir.filePath(u"calc.fods"_s)})), expected);
}

void CsvExportTest::refusedPaths_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("why");
    // The export does not create the missing folder; it reports the system's reason.
    QTest::newRow("folder missing") << u"nowhere/turns.csv"_s << u"No such file or directory"_s;
    QTest::newRow("a folder") << u"folder"_s << u"Filename refers to a directory"_s;
}

void CsvExportTest::refusedPaths()
{
    QFETCH(QString, name);
    QFETCH(QString, why);
    QVERIFY(QDir(m_dir.path()).mkpath(u"folder"_s));
    const QString path = m_dir.filePath(name);
    const QString error = ExportTurnsCsv(path, season(), Forum);
    QCOMPARE(error, texts::CannotExport.arg(QDir::toNativeSeparators(path), why));
}

// On a disk too small for it, the export says so and the file of the same
// name written before is left as it was, with no other file beside it.
void CsvExportTest::fullDiskLeavesThePreviousFile()
{
    // A mount made in a namespace of its own is not seen outside and goes away with its last
    // process. execute() gives a negative value when unshare can't be started, so that case skips
    // too.
    if (QProcess::execute(u"unshare"_s, {u"-m"_s, u"true"_s}) != 0)
        QSKIP("no mount namespace of the test's own (unshare -m)");
    QTemporaryDir disk;
    QVERIFY(disk.isValid());
    const QString writer = QCoreApplication::applicationDirPath() + u"/export_csv_writer"_s;
    // The whole check runs inside the shell, since the test process can't see the mounted disk.
    // 20000 turns at some 80 bytes a line come to about 1.6 MB, far over the 256 KB there is. Exit
    // code 77 tells a refused mount from a real failure, and ls -A would also list a hidden
    // leftover file.
    const QString script = u"mount -t tmpfs -o size=256k tmpfs \"$1\" || exit 77\n"
                           u"printf before > \"$1/turns.csv\"\n"
                           u"\"$2\" \"$1/turns.csv\" 20000 || exit 1\n"
                           u"cat \"$1/turns.csv\"; echo; ls -A \"$1\""_s;
    QProcess child;
    // The "sh" after the script becomes $0, so that the disk's path is $1 and the writer $2.
    child.start(u"unshare"_s, {u"-m"_s, u"sh"_s, u"-c"_s, script, u"sh"_s, disk.path(), writer});
    QVERIFY(child.waitForFinished(30000));
    if (child.exitCode() == 77)
        QSKIP("no tmpfs can be mounted here");
    QVERIFY2(child.exitCode() == 0, child.readAllStandardError().constData());
    const QString file = QDir::toNativeSeparators(disk.filePath(u"turns.csv"_s));
    // The output has three parts: the writer's message, the old content "before", and the folder's
    // listing with its single name. The writer exits with 0 even when the export fails, so its
    // message is the proof of the failure.
    QCOMPARE(QString::fromUtf8(child.readAllStandardOutput()),
             texts::CannotExport.arg(file, u"No space left on device"_s) +
                 u"\nbefore\nturns.csv\n"_s);
}

// No window is needed, but applicationDirPath() relies on the QCoreApplication created here.
QTEST_GUILESS_MAIN(CsvExportTest)
#include "csvexport_test.moc"
