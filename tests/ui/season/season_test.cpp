#include "boxanswerer.h"
#include "filebytes.h"
#include "gamefiletest.h"
#include "journaldriver.h"
#include "pagefile.h"
#include "seasondriver.h"
#include "storefixture.h"
#include "windowdriver.h"

#include "model/texts.h"
#include "store/recoverycopy.h"
#include "ui/season/archivewindow.h"
#include "ui/season/journalwindow.h"

#include <QClipboard>
#include <QProcess>
#include <QTableView>

#include <csignal>

using namespace Qt::StringLiterals;
using namespace brelu;
using seasondriver::initialise;
using seasondriver::item;
using seasondriver::rows;

namespace {

// Each puzzle as «sentence: player found left, …», oldest first.
QStringList written(const QList<Puzzle> &puzzles)
{
    QStringList lines;
    for (const Puzzle &puzzle : puzzles) {
        QStringList turns;
        for (const Turn &turn : puzzle.turns)
            turns << u"%1 %2 %3"_s.arg(turn.player).arg(turn.found).arg(turn.left);
        lines << puzzle.sentence + u": "_s + turns.join(u", ");
    }
    return lines;
}

// The puzzles of a season saved before the test, oldest first.
const QStringList Sentences = {u"LE CHAT DORT"_s, u"IL PLEUT"_s, u"LA MER"_s};

const QStringList Season = {
    u"LE CHAT DORT: Romane 7 3, Léo 3 0"_s,
    u"IL PLEUT: Zoé 6 1, [b]Ana 1 0"_s,
    u"LA MER: Léo 4 1, Zoé 1 0"_s,
};

// Léo and Zoé level on letters, wins and turns; Romane as many letters, no win.
const QStringList Board = {
    u"1|Léo|7|7|1|2"_s,
    u"1|Zoé|7|7|1|2"_s,
    u"3|Romane|7|7|0|1"_s,
    u"4|[b]Ana|1|1|1|1"_s,
};

} // namespace

class SeasonTest : public GameFileTest
{
    Q_OBJECT

    // The window on a page file saved with three puzzles played before, and
    // the window of those puzzles opened once they are read; nullptr when
    // either fails.
    ArchiveWindow *openSeason(const Window &w)
    {
        if (!w.started)
            return nullptr;
        if (!QTest::qWaitFor([&w] { return w.form.page().archive.puzzles().size() == 3; }))
            return nullptr;
        item(w, u"menu_archive"_s)->trigger();
        ArchiveWindow *archive = w.form.archiveWindow();
        return QTest::qWaitForWindowActive(archive) ? archive : nullptr;
    }

    // Selects rows of the puzzles' table (newest first), as Ctrl+click does.
    static void selectRows(ArchiveWindow *archive, const QList<int> &rows)
    {
        auto *puzzles = archive->findChild<QTableView *>(u"puzzles"_s);
        puzzles->clearSelection();
        for (const int row : rows)
            puzzles->selectionModel()->select(puzzles->model()->index(row, 0),
                                              QItemSelectionModel::Select |
                                                  QItemSelectionModel::Rows);
    }

    // The test's page file saved with three puzzles played before (Sentences).
    void saveSeason()
    {
        PageState page;
        page.ref = u"FIN"_s;
        QList<Puzzle> season;
        for (const QString &sentence : Sentences)
            season.append({sentence, {Turn{1, 1, sentence, 6, 0, 0, u"Zoé"_s}}});
        page.archive.set(season);
        QCOMPARE(savePageFile(m_page, page), QString());
    }

private Q_SLOTS:
    // Three puzzles, four players, through the window: the puzzles kept by
    // each Initialiser, their window, the scoreboard with its ties, the
    // post, Initialiser and a deletion undone (Ctrl+Z in the puzzles'
    // window), the file after "Enregistrer" and the puzzles at the next start.
    void wholeSeason()
    {
        QList<Puzzle> kept;
        {
            Window w(m_page);
            QVERIFY(w.started);
            initialise(w, u"le chat dort"_s);
            journaldriver::playTurn(w.form, u"Romane"_s, u"LE CHOU DORS"_s);
            journaldriver::playTurn(w.form, u"Léo"_s, u"LE CHAT DORT"_s);
            initialise(w, u"il pleut"_s);
            journaldriver::playTurn(w.form, u"Zoé"_s, u"IL PLEUR"_s);
            journaldriver::playTurn(w.form, u"[b]Ana"_s, u"IL PLEUT"_s);
            // A puzzle without a turn is not kept.
            initialise(w, u"rien"_s);
            initialise(w, u"la mer"_s);
            journaldriver::playTurn(w.form, u"Léo"_s, u"LA MIR"_s);
            journaldriver::playTurn(w.form, u"Zoé"_s, u"LA MER"_s);
            initialise(w, u"fin"_s);
            kept = w.form.page().archive.puzzles();
            QCOMPARE(written(kept), Season);
            QVERIFY(w.form.journalWindow()->close());

            // Ctrl+H from a text box opens the window, newest first.
            w.press(w.ref(), Qt::Key_H, Qt::ControlModifier);
            ArchiveWindow *archive = w.form.archiveWindow();
            QVERIFY(archive && archive->isVisible());
            const QString today = QDate::currentDate().toString(u"dd/MM/yyyy"_s);
            QStringList listed = rows(archive, u"puzzles"_s);
            for (QString &line : listed)
                line.replace(QRegularExpression(u"^(\\S+) \\d\\d:\\d\\d"_s), u"\\1"_s);
            QCOMPARE(listed,
                     (QStringList{today + u"|LA MER|2|Zoé"_s, today + u"|IL PLEUT|2|[b]Ana"_s,
                                  today + u"|LE CHAT DORT|2|Léo"_s}));
            QCOMPARE(rows(archive, u"journal"_s).size(), 2);
            QCOMPARE(rows(archive, u"scoreboard"_s), Board);

            // «Copier le classement», through the clipboard as "Copier" goes.
            QTest::mouseClick(archive->findChild<QPushButton *>(u"copyScoreboard"_s),
                              Qt::LeftButton);
            QCOMPARE(QGuiApplication::clipboard()->text(),
                     u"[b]Classement de la saison[/b]\r\r"
                     u"1. [b]Léo[/b] : 7 point(s), 7 lettre(s) trouvée(s), 1 partie(s) "
                     u"gagnée(s), 2 tour(s) joué(s) (ex æquo)\r"
                     u"1. [b]Zoé[/b] : 7 point(s), 7 lettre(s) trouvée(s), 1 partie(s) "
                     u"gagnée(s), 2 tour(s) joué(s) (ex æquo)\r"
                     u"3. [b]Romane[/b] : 7 point(s), 7 lettre(s) trouvée(s), 0 partie(s) "
                     u"gagnée(s), 1 tour(s) joué(s)\r"
                     u"4. [b][\u200Bb\u200B]Ana[/b] : 1 point(s), 1 lettre(s) trouvée(s), 1 "
                     u"partie(s) gagnée(s), 1 tour(s) joué(s)\r"_s);

            // "Annuler Initialiser": LA MER is played again, its journal whole,
            // and the window follows; the scoreboard still counts its turns.
            QCOMPARE(item(w, u"menu_undo"_s)->text(), u"&Annuler Initialiser"_s);
            item(w, u"menu_undo"_s)->trigger();
            QCOMPARE(written(w.form.page().archive.puzzles()), Season.first(2));
            QCOMPARE(w.form.page().journal.turns(), kept.last().turns);
            QCOMPARE(rows(archive, u"puzzles"_s).size(), 2);
            QCOMPARE(rows(archive, u"scoreboard"_s), Board);
            item(w, u"menu_redo"_s)->trigger();
            QCOMPARE(w.form.page().archive.puzzles(), kept);
            QCOMPARE(w.form.page().journal.turns().size(), 0);

            // Saved: the file holds the three.
            w.click(u"record"_s);
            QVERIFY(w.form.page().isInFile());
            SqlFile sql(m_page);
            QCOMPARE(sql.value(u"SELECT group_concat(phrase, '|') FROM (SELECT phrase FROM "
                               u"parties_précédentes ORDER BY id)"_s),
                     u"LE CHAT DORT|IL PLEUT|LA MER"_s);
            QCOMPARE(sql.value(u"SELECT count(*) FROM tours_précédents"_s), u"6"_s);

            // «Supprimer» LE CHAT DORT, undone, then again: unsaved, the file keeps it.
            auto *puzzles = archive->findChild<QTableView *>(u"puzzles"_s);
            puzzles->selectRow(2);
            {
                BoxAnswerer yes(QMessageBox::Yes);
                QTest::mouseClick(archive->findChild<QPushButton *>(u"delete"_s), Qt::LeftButton);
                QCOMPARE(yes.count, 1);
            }
            QCOMPARE(written(w.form.page().archive.puzzles()), Season.sliced(1));
            QVERIFY(!w.form.page().isInFile());
            QCOMPARE(rows(archive, u"scoreboard"_s).first(), u"1|Zoé|7|7|1|2"_s);
            archive->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(archive));
            QTest::keyClick(puzzles, Qt::Key_Z, Qt::ControlModifier);
            QCOMPARE(w.form.page().archive.puzzles(), kept);
            QVERIFY(w.form.page().isInFile());
            puzzles->selectRow(2);
            {
                BoxAnswerer yes(QMessageBox::Yes);
                QTest::mouseClick(archive->findChild<QPushButton *>(u"delete"_s), Qt::LeftButton);
            }
            QCOMPARE(sql.value(u"SELECT count(*) FROM parties_précédentes"_s), u"3"_s);
            // Quitting asks: the deletion would be lost. "Oui" ends without saving.
            BoxAnswerer yes(QMessageBox::Yes);
            w.click(u"quit"_s);
            QCOMPARE(yes.count, 1);
            QCOMPARE(w.ends, 1);
        }
        // The next start reads the puzzles once its first frame is out: the
        // three saved ones.
        Window w(m_page);
        QVERIFY(w.started);
        QTRY_COMPARE(w.form.page().archive.puzzles().size(), 3);
        QCOMPARE(w.form.page().archive.puzzles(), kept);
        QVERIFY(w.form.page().isInFile());
        item(w, u"menu_archive"_s)->trigger();
        QCOMPARE(rows(w.form.archiveWindow(), u"scoreboard"_s), Board);
    }

    // «Supprimer» asks first, over the puzzles' window: Enter and Escape
    // take "Non", which deletes nothing and leaves no step.
    void deletionAsksFirst_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<QString>("asked");
        QTest::addColumn<QStringList>("left");
        const QString one = texts::DeleteOnePuzzle.toString().replace(u'\r', u'\n');
        const QString two = texts::DeletePuzzles.arg(u"2"_s).replace(u'\r', u'\n');
        QTest::newRow("Enter takes the default, Non")
            << int(Qt::Key_Return) << QList<int>{1} << one << Sentences;
        QTest::newRow("Escape") << int(Qt::Key_Escape) << QList<int>{1} << one << Sentences;
        QTest::newRow("Oui") << int(Qt::Key_O) << QList<int>{1} << one
                             << QStringList{u"LE CHAT DORT"_s, u"LA MER"_s};
        QTest::newRow("two, Oui") << int(Qt::Key_O) << QList<int>{0, 2} << two
                                  << QStringList{u"IL PLEUT"_s};
    }

    void deletionAsksFirst()
    {
        QFETCH(int, key);
        QFETCH(QList<int>, selected);
        QFETCH(QString, asked);
        QFETCH(QStringList, left);
        saveSeason();
        Window w(m_page);
        ArchiveWindow *archive = openSeason(w);
        QVERIFY(archive);
        selectRows(archive, selected);
        QString text;
        QWidget *over = nullptr;
        QTimer timer;
        connect(&timer, &QTimer::timeout, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !text.isEmpty())
                return;
            text = box->text();
            over = box->parentWidget();
            if (key == Qt::Key_O)
                box->button(QMessageBox::Yes)->click();
            else
                QTest::keyClick(box, Qt::Key(key));
        });
        timer.start(10);
        QTest::mouseClick(archive->findChild<QPushButton *>(u"delete"_s), Qt::LeftButton);
        QCOMPARE(text, asked);
        QCOMPARE(over, archive);
        QStringList sentences;
        for (const Puzzle &puzzle : w.form.page().archive.puzzles())
            sentences << puzzle.sentence;
        QCOMPARE(sentences, left);
        QCOMPARE(rows(archive, u"puzzles"_s).size(), left.size());
        QCOMPARE(w.form.history().stack().count(), left == Sentences ? 0 : 1);
        QCOMPARE(w.form.page().isInFile(), left == Sentences);
    }

    // A deletion is a step of the page's history, named in the Édition
    // menu: Ctrl+Z in the puzzles' window, in the main window and in the
    // journal's brings the puzzles back, and Ctrl+Y takes them out again.
    void deletionUndoneFromEachWindow()
    {
        saveSeason();
        Window w(m_page);
        ArchiveWindow *archive = openSeason(w);
        QVERIFY(archive);
        auto *puzzles = archive->findChild<QTableView *>(u"puzzles"_s);
        const QList<Puzzle> season = w.form.page().archive.puzzles();
        const auto deleted = [&] {
            return w.form.page().archive.puzzles() == season.first(2) &&
                   rows(archive, u"puzzles"_s).size() == 2;
        };
        const auto whole = [&] {
            return w.form.page().archive.puzzles() == season &&
                   rows(archive, u"puzzles"_s).size() == 3 && w.form.page().isInFile();
        };
        const auto press = [](QWidget *window, QWidget *focus, QKeyCombination key) {
            window->activateWindow();
            if (!QTest::qWaitForWindowActive(window))
                return false;
            focus->setFocus(Qt::OtherFocusReason);
            QTest::keyClick(focus, key.key(), key.keyboardModifiers());
            return true;
        };
        {
            BoxAnswerer yes(QMessageBox::Yes);
            selectRows(archive, {0});
            QTest::mouseClick(archive->findChild<QPushButton *>(u"delete"_s), Qt::LeftButton);
            QCOMPARE(yes.count, 1);
        }
        QVERIFY(deleted());
        QCOMPARE(item(w, u"menu_undo"_s)->text(), u"&Annuler la suppression"_s);

        QVERIFY(press(archive, puzzles, Qt::CTRL | Qt::Key_Z));
        QVERIFY(whole());
        QCOMPARE(item(w, u"menu_undo"_s)->text(), u"&Annuler"_s);
        QCOMPARE(item(w, u"menu_redo"_s)->text(), u"&Rétablir la suppression"_s);
        QVERIFY(archive->isActiveWindow());
        QVERIFY(press(archive, puzzles, Qt::CTRL | Qt::Key_Y));
        QVERIFY(deleted());

        QVERIFY(press(&w.form, w.ref(), Qt::CTRL | Qt::Key_Z));
        QVERIFY(whole());
        QVERIFY(press(&w.form, w.propal(), Qt::CTRL | Qt::Key_Y));
        QVERIFY(deleted());

        JournalWindow *journal = journaldriver::open(w.form);
        QVERIFY(press(journal, journal->table(), Qt::CTRL | Qt::Key_Z));
        QVERIFY(whole());
        QVERIFY(press(journal, journal->table(), Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
        QVERIFY(deleted());
        QCOMPARE(w.form.history().stack().count(), 1);
    }

    // The program killed after an Initialiser: its recovery copy gives the
    // puzzle kept back at the next start, and the file is untouched.
    void killedRunKeepsThePuzzle()
    {
        const QByteArray saved = contents(m_page);
        QProcess player;
        startPlayer(player, {m_page, u"LA MER"_s});
        QVERIFY2(player.waitForStarted(), qPrintable(player.errorString()));
        QByteArray output;
        QTRY_VERIFY_WITH_TIMEOUT((output += player.readAllStandardOutput()).contains("played"),
                                 10000);
        const RecoveryCopy copy(m_page);
        const auto puzzlesInCopy = [&copy] {
            const RecoveryCopy::Reading reading = copy.read();
            return reading.content.archive ? reading.content.archive->size() : -1;
        };
        QTRY_COMPARE_WITH_TIMEOUT(puzzlesInCopy(), 1, 10000);
        QCOMPARE(::kill(pid_t(player.processId()), SIGKILL), 0);
        QVERIFY(player.waitForFinished(10000));
        QCOMPARE(contents(m_page), saved);

        BoxAnswerer yes(QMessageBox::Yes);
        Window w(m_page);
        QVERIFY(w.started);
        QCOMPARE(yes.count, 1);
        QCOMPARE(written(w.form.page().archive.puzzles()),
                 QStringList{u"LE CHAT DORT: Zoé 7 3, Léo 🦊 2 1"_s});
        QCOMPARE(w.form.page().ref, u"LA MER"_s);
        QVERIFY(!w.form.page().isInFile());
        w.click(u"record"_s);
        SqlFile sql(m_page);
        QCOMPARE(sql.value(u"SELECT count(*) FROM tours_précédents"_s), u"2"_s);
    }

    // A row of the puzzles played before that cannot be read: the page
    // opens, one box tells it once the first frame is out, the rest shows,
    // and the file is untouched until "Enregistrer", which writes what shows.
    void unreadableRowToldOnce()
    {
        PageState page;
        page.ref = u"LE CHAT"_s;
        page.archive.set({{u"LE CHAT"_s, {Turn{1, 1, u"LE CHAT"_s, 6, 0, 0, u"Zoé"_s}}},
                          {u"IL PLEUT"_s, {Turn{1, 2, u"IL PLEUT"_s, 7, 0, 0, u"Léo"_s}}}});
        QCOMPARE(savePageFile(m_page, page), QString());
        QVERIFY(SqlFile(m_page).exec(
            u"UPDATE tours_précédents SET trouvées = 'six' WHERE partie = 1"_s));
        const QByteArray damaged = contents(m_page);

        BoxAnswerer ok;
        Window w(m_page);
        QVERIFY(w.started);
        QTRY_COMPARE(ok.count, 1);
        // The box shows the text's CR as a line break.
        QCOMPARE(ok.text, (texts::ArchiveRowsSkipped.arg(u"1"_s) + u'\n' +
                           texts::ArchiveUntilSaved.toString()));
        QCOMPARE(ok.icon, QMessageBox::Warning);
        QCOMPARE(written(w.form.page().archive.puzzles()),
                 (QStringList{u"LE CHAT: "_s, u"IL PLEUT: Léo 7 0"_s}));
        QCOMPARE(contents(m_page), damaged);
        w.click(u"record"_s);
        QCOMPARE(SqlFile(m_page).value(u"SELECT count(*) FROM tours_précédents"_s), u"1"_s);
        QCOMPARE(ok.count, 1);
    }
};

QTEST_MAIN(SeasonTest)
#include "season_test.moc"
