#include "boxanswerer.h"
#include "filebytes.h"
#include "gamefiletest.h"
#include "journaldriver.h"
#include "pagefile.h"
#include "seasondriver.h"
#include "storefixture.h"
#include "windowdriver.h"

#include "model/texts.h"
#include "ui/baremedialog.h"
#include "ui/season/archivewindow.h"

#include <QClipboard>
#include <QLabel>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableView>
#include <QTimer>

using namespace Qt::StringLiterals;
using namespace brelu;
using seasondriver::initialise;
using seasondriver::item;
using seasondriver::rows;

namespace {

// «Barème…» answered as the master answers it: each figure typed over the
// one shown, then Enter (OK), or Escape with cancel. What the boxes showed.
Bareme answerBareme(const Window &w, const QList<int> &figures, bool cancel = false)
{
    Bareme shown;
    bool answered = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<BaremeDialog *>(QApplication::activeModalWidget());
        if (!dialog || answered)
            return;
        answered = true;
        shown = dialog->bareme();
        for (qsizetype row = 0; row < figures.size(); ++row) {
            QSpinBox *box = dialog->box(row);
            box->setFocus();
            box->selectAll();
            QTest::keyClicks(box, QString::number(figures.at(row)));
        }
        QTest::keyClick(QApplication::focusWidget(), cancel ? Qt::Key_Escape : Qt::Key_Return);
    });
    poll.start(10);
    item(w, u"menu_bareme"_s)->trigger();
    if (!answered)
        qWarning("no barème dialog");
    return shown;
}

// Two letters a letter, ten for the winner, one taken for an empty turn.
const Bareme Forum{2, 10, -1};

} // namespace

class PointsTest : public GameFileTest
{
    Q_OBJECT

private Q_SLOTS:
    // Two puzzles, four players, a barème of 2, 10 and -1 set through its
    // dialog: the journal's tally and its post, the scoreboard and its post,
    // the CSV export; the barème undone and made again, saved, and read at
    // the next start.
    void seasonCountedInPoints()
    {
        {
            Window w(m_page);
            QVERIFY(w.started);
            // Escape keeps the barème as it was, and makes no step.
            QCOMPARE(answerBareme(w, {5, 5, -5}, true), Bareme());
            QCOMPARE(w.form.page().bareme, Bareme());
            QVERIFY(!item(w, u"menu_undo"_s)->isEnabled());
            QCOMPARE(answerBareme(w, {2, 10, -1}), Bareme());
            QCOMPARE(w.form.page().bareme, Forum);
            QCOMPARE(item(w, u"menu_undo"_s)->text(), u"&Annuler le barème"_s);
            QVERIFY(!w.form.page().isInFile());

            // LE CHAT DORT: Romane finds 7 letters, Zoé none, Léo the last 3.
            initialise(w, u"le chat dort"_s);
            journaldriver::playTurn(w.form, u"Romane"_s, u"LE CHOU DORS"_s);
            journaldriver::playTurn(w.form, u"Zoé"_s, u"XX XXXX XXXX"_s);
            journaldriver::playTurn(w.form, u"Léo"_s, u"LA CHAT DORT"_s);
            QCOMPARE(w.soluce()->toPlainText(), u"LE CHAT DORT"_s);
            // IL PLEUT: Ana finds 6, Zoé the last one.
            initialise(w, u"il pleut"_s);
            journaldriver::playTurn(w.form, u"Ana"_s, u"IL PLEUR"_s);
            journaldriver::playTurn(w.form, u"Zoé"_s, u"IL PLEUT"_s);

            // The journal's tally: Ana and Zoé level on points, Ana's letters first.
            JournalWindow *journal = w.form.journalWindow();
            QCOMPARE(journal->findChild<QLabel *>(u"journal_bilan"_s)->text(),
                     u"Lettres trouvées par joueur :\n"
                     u"Ana : 12 point(s), 6 lettre(s) en 1 tour(s)\n"
                     u"Zoé : 12 point(s), 1 lettre(s) en 1 tour(s)\nGagnant : Zoé"_s);
            QTest::mouseClick(journal->findChild<QPushButton *>(u"journal_copier_bilan"_s),
                              Qt::LeftButton);
            QCOMPARE(QGuiApplication::clipboard()->text(),
                     u"[font=Courier New][size=5]IL PLEUT[/size][/font]\r"
                     u"\r[b]Bilan de la partie[/b]\r"
                     u"[b]Ana[/b] : 12 point(s), 6 lettre(s) trouvée(s) en 1 tour(s)\r"
                     u"[b]Zoé[/b] : 12 point(s), 1 lettre(s) trouvée(s) en 1 tour(s)\r"
                     u"\r[b][color=#FF0000]Bravo Zoé, c'est gagné ![/color][/b]\r"_s);
            // "Copier" of a turn shows no point.
            w.click(u"bt_copier"_s);
            QVERIFY(!QGuiApplication::clipboard()->text().contains(u"point"_s));
            initialise(w, u"fin"_s);

            // The scoreboard by points: Léo's bonus over Romane's letters,
            // Zoé's empty turn taken from her bonus.
            item(w, u"menu_archive"_s)->trigger();
            ArchiveWindow *archive = w.form.archiveWindow();
            const QStringList board{u"1|Léo|16|3|1|1"_s, u"2|Romane|14|7|0|1"_s,
                                    u"3|Ana|12|6|0|1"_s, u"4|Zoé|11|1|1|2"_s};
            QCOMPARE(rows(archive, u"scoreboard"_s), board);
            QTest::mouseClick(archive->findChild<QPushButton *>(u"copyScoreboard"_s),
                              Qt::LeftButton);
            QCOMPARE(QGuiApplication::clipboard()->text(),
                     u"[b]Classement de la saison[/b]\r\r"
                     u"1. [b]Léo[/b] : 16 point(s), 3 lettre(s) trouvée(s), 1 partie(s) "
                     u"gagnée(s), 1 tour(s) joué(s)\r"
                     u"2. [b]Romane[/b] : 14 point(s), 7 lettre(s) trouvée(s), 0 partie(s) "
                     u"gagnée(s), 1 tour(s) joué(s)\r"
                     u"3. [b]Ana[/b] : 12 point(s), 6 lettre(s) trouvée(s), 0 partie(s) "
                     u"gagnée(s), 1 tour(s) joué(s)\r"
                     u"4. [b]Zoé[/b] : 11 point(s), 1 lettre(s) trouvée(s), 1 partie(s) "
                     u"gagnée(s), 2 tour(s) joué(s)\r"_s);

            // The CSV of every puzzle (none selected): a turn's points last on its line.
            archive->findChild<QTableView *>(u"puzzles"_s)->clearSelection();
            const QString csv = m_dir.filePath(u"points.csv"_s);
            archive->setFileChooser([&csv](QWidget *, const QString &) { return csv; });
            QSignalSpy ended(archive, &ArchiveWindow::exportEnded);
            QTest::mouseClick(archive->findChild<QPushButton *>(u"export"_s), Qt::LeftButton);
            QVERIFY(ended.wait(10000));
            QFile file(csv);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QStringList points;
            for (const QByteArray &line : file.readAll().split('\n')) {
                if (!line.isEmpty())
                    points << QString::fromUtf8(line.trimmed().split(',').last());
            }
            QCOMPARE(points,
                     (QStringList{u"Points"_s, u"14"_s, u"-1"_s, u"16"_s, u"12"_s, u"12"_s}));

            // Saved: the file holds the barème.
            w.click(u"record"_s);
            QVERIFY(w.form.page().isInFile());
            QCOMPARE(
                SqlFile(m_page).value(
                    u"SELECT par_lettre || ' ' || gagnant || ' ' || sans_lettre FROM barème"_s),
                u"2 10 -1"_s);
        }
        // The next start counts with it, read with the journal.
        Window w(m_page);
        QVERIFY(w.started);
        QTRY_COMPARE(w.form.page().bareme, Forum);
        QVERIFY(w.form.page().isInFile());
        item(w, u"menu_archive"_s)->trigger();
        QTRY_COMPARE(rows(w.form.archiveWindow(), u"scoreboard"_s).size(), 4);
        QCOMPARE(rows(w.form.archiveWindow(), u"scoreboard"_s).first(), u"1|Léo|16|3|1|1"_s);
        // The dialog shows it.
        QCOMPARE(answerBareme(w, {}, true), Forum);
    }

    // A barème record that is no whole numbers within their bounds: the page
    // opens with a new page's barème, one box says so once the first frame
    // is out, the file is untouched until "Enregistrer" writes the barème used.
    void unreadableBaremeToldOnce()
    {
        PageState page;
        page.ref = u"LE CHAT"_s;
        QCOMPARE(savePageFile(m_page, page), QString());
        QVERIFY(SqlFile(m_page).exec(u"UPDATE barème SET gagnant = 'dix'"_s));
        const QByteArray damaged = contents(m_page);

        BoxAnswerer ok;
        Window w(m_page);
        QVERIFY(w.started);
        QTRY_COMPARE(ok.count, 1);
        QCOMPARE(ok.text,
                 texts::BaremeLeftOut
                     .arg(texts::BaremeBadFigure.arg(u"Points du gagnant"_s, u"dix"_s,
                                                     texts::Number(0), texts::Number(100'000)))
                     .replace(u'\r', u'\n'));
        QCOMPARE(ok.icon, QMessageBox::Warning);
        QCOMPARE(w.form.page().bareme, Bareme());
        QVERIFY(w.form.page().isInFile());
        QCOMPARE(contents(m_page), damaged);
        w.click(u"record"_s);
        QCOMPARE(SqlFile(m_page).value(u"SELECT gagnant FROM barème"_s), u"0"_s);
        QCOMPARE(ok.count, 1);
    }

    // Changing the barème is one step: undone, the scoreboard goes back to
    // the letters; made again, to the points.
    void baremeUndone()
    {
        Window w(m_page);
        QVERIFY(w.started);
        initialise(w, u"le chat"_s);
        journaldriver::playTurn(w.form, u"Léo"_s, u"LE CHOU"_s);
        journaldriver::playTurn(w.form, u"Zoé"_s, u"XX XXXX"_s);
        journaldriver::playTurn(w.form, u"Zoé"_s, u"LE CHAT"_s);
        item(w, u"menu_archive"_s)->trigger();
        ArchiveWindow *archive = w.form.archiveWindow();
        const QStringList letters{u"1|Léo|4|4|0|1"_s, u"2|Zoé|2|2|1|2"_s};
        const QStringList points{u"1|Zoé|13|2|1|2"_s, u"2|Léo|8|4|0|1"_s};
        QCOMPARE(rows(archive, u"scoreboard"_s), letters);
        answerBareme(w, {2, 10, -1});
        QCOMPARE(rows(archive, u"scoreboard"_s), points);
        item(w, u"menu_undo"_s)->trigger();
        QCOMPARE(w.form.page().bareme, Bareme());
        QCOMPARE(rows(archive, u"scoreboard"_s), letters);
        item(w, u"menu_redo"_s)->trigger();
        QCOMPARE(w.form.page().bareme, Forum);
        QCOMPARE(rows(archive, u"scoreboard"_s), points);
    }
};

QTEST_MAIN(PointsTest)
#include "points_test.moc"
