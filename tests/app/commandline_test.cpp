// The program's command line, run as a terminal runs it: no display at all,
// and a program folder and home where any page file touched would show.

#include "brelu/version.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// Runs the built program in a process of its own, once for each row of the _data slot, and
// compares exit code, both output streams and the files left behind.
class CommandLineTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void answersOnTheTerminal_data();
    void answersOnTheTerminal();
};

void CommandLineTest::answersOnTheTerminal_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out"); // what stdout starts with
    QTest::addColumn<QString>("err"); // what the one line on stderr holds, "" for no line

    const QString version = u"brelu %1\n"_s.arg(brelu::Version);
    QTest::newRow("--version") << QStringList{u"--version"_s} << 0 << version << QString();
    QTest::newRow("-v") << QStringList{u"-v"_s} << 0 << version << QString();
    QTest::newRow("--help") << QStringList{u"--help"_s} << 0 << u"Usage : brelu"_s << QString();
    // The unknown option wins although -h comes first: exit code 2, and no help text on stdout.
    QTest::newRow("-h before an unknown option")
        << QStringList{u"-h"_s, u"--bogus"_s} << 2 << QString() << u"« --bogus »"_s;
    QTest::newRow("unknown long option")
        << QStringList{u"--bogus=1"_s} << 2 << QString() << u"option inconnue « --bogus=1 »"_s;
    QTest::newRow("unknown short option")
        << QStringList{u"-x"_s} << 2 << QString() << u"option inconnue « -x »"_s;
    QTest::newRow("an argument") << QStringList{u"page.mdb"_s} << 2 << QString()
                                 << u"argument inattendu « page.mdb »"_s;
    QTest::newRow("Qt's option without its value")
        << QStringList{u"-platform"_s} << 2 << QString() << u"-platform"_s;
}

void CommandLineTest::answersOnTheTerminal()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);

    // A copy of the program alone: a page made or opened would appear here.
    QTemporaryDir dir;
    // The program sits alone in its own bin folder, so the temporary folder starts with just two
    // entries for the final listing to find.
    const QString program = dir.filePath(u"bin/brelu"_s);
    QVERIFY(QDir().mkpath(dir.filePath(u"bin"_s)));
    QVERIFY(QFile::copy(QCoreApplication::applicationDirPath() + u"/brelu"_s, program));
    QProcessEnvironment env;
    // This folder is named but not created: a program that made its home would add an entry to the
    // listing.
    env.insert(u"HOME"_s, dir.filePath(u"home"_s));
    env.insert(u"PATH"_s, u"/usr/bin:/bin"_s);
    QProcess process;
    process.setProcessEnvironment(env); // no DISPLAY, no WAYLAND_DISPLAY, no QT_QPA_PLATFORM
    process.start(program, arguments);
    // False as well when the program could not start, or still runs after 10 seconds.
    QVERIFY(process.waitForFinished(10'000));

    // Checked before the exit code, which means nothing after a crash.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), exitCode);
    const QString stdOut = QString::fromUtf8(process.readAllStandardOutput());
    const QString stdErr = QString::fromUtf8(process.readAllStandardError());
    // Any text starts with an empty string, so a row that expects no output needs the second test.
    QVERIFY2(stdOut.startsWith(out) && (out.isEmpty() ? stdOut.isEmpty() : true),
             qPrintable(stdOut));
    if (err.isEmpty()) {
        QCOMPARE(stdErr, QString());
    } else {
        // One line break in all, and at the very end: the message is a single finished line.
        QCOMPARE(stdErr.count(u'\n'), 1);
        QVERIFY2(stdErr.contains(err) && stdErr.endsWith(u'\n'), qPrintable(stdErr));
    }
    // Hidden entries count too, or a dot file written by the program would go unnoticed.
    QDirIterator files(dir.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                       QDirIterator::Subdirectories);
    QStringList touched;
    while (files.hasNext())
        touched << files.next();
    // The iterator promises no order; sorted, the folder comes before the program inside it.
    touched.sort();
    QCOMPARE(touched, (QStringList{dir.filePath(u"bin"_s), program}));
}

QTEST_GUILESS_MAIN(CommandLineTest)
#include "commandline_test.moc"
