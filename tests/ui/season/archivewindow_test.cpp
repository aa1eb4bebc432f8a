#include "ui/season/archivewindow.h"

#include "boxanswerer.h"
#include "commands/pagecommands.h"
#include "engine/scoreboard.h"
#include "fakeui.h"
#include "model/texts.h"

#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace brelu;

namespace {

constexpr qint64 Day = 24 * 3600 * 1000;
constexpr qint64 December22 = 1797944709000; // 2026-12-22 14:05:09 in Paris

// A puzzle played on day day of the season: its turns «player found left».
Puzzle puzzle(const QString &sentence, int day, const QStringList &turns)
{
    Puzzle made{sentence, {}};
    for (const QString &written : turns) {
        const QStringList parts = written.split(u' ');
        Turn turn;
        turn.number = qint32(made.turns.size() + 1);
        turn.when = December22 + day * Day + made.turns.size() * 60'000;
        turn.player = parts.at(0);
        turn.proposal = u"PROPOSITION %1"_s.arg(turn.number);
        turn.found = parts.at(1).toLongLong();
        turn.left = parts.at(2).toLongLong();
        made.turns.append(turn);
    }
    return made;
}

// Three puzzles, four players: Romane and Léo level at the top, then Zoé
// (who plays the current puzzle too), then [b]Ana.
const QList<Puzzle> &season()
{
    static const QList<Puzzle> puzzles = {
        puzzle(u"LE CHAT DORT."_s, 0, {u"Romane 3 5"_s, u"Léo 2 3"_s, u"Romane 3 0"_s}),
        puzzle(u"ÇA VA ?"_s, 1, {u"Zoé 1 4"_s, u"Léo 4 0"_s}),
        puzzle(u"IL PLEUT."_s, 2, {u"[b]Ana 1 6"_s, u"Zoé 2 4"_s}),
    };
    return puzzles;
}

QString cell(QTableView *view, int row, int column)
{
    return view->model()->index(row, column).data().toString();
}

// The cells of a view, a row a line, cells joined by "|".
QStringList rows(QTableView *view)
{
    QStringList lines;
    for (int row = 0; row < view->model()->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < view->model()->columnCount(); ++column)
            cells << cell(view, row, column);
        lines << cells.join(u'|');
    }
    return lines;
}

} // namespace

class ArchiveWindowTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void puzzlesNewestFirst();
    void journalOfTheSelectedPuzzle();
    void scoreboardWithTies();
    void copiedScoreboardPost();
    void deletionHandsOverTheSelected();
    void exportSelectedOrAll();
    void exportRefused();
    void longSeasonCountedOffTheWindowsThread();
    void walkedByKeyboard();
    void columnsShowTheirText();

private:
    QTableView *view(const QString &name) { return m_window->findChild<QTableView *>(name); }
    QPushButton *button(const QString &name) { return m_window->findChild<QPushButton *>(name); }
    void select(const QList<int> &rows);

    std::unique_ptr<ArchiveWindow> m_window;
    QTemporaryDir m_dir;
    FakeUi m_ui;                         // «Copier le classement» copies here
    QList<QList<qsizetype>> m_deletions; // what «Supprimer» handed over
};

void ArchiveWindowTest::initTestCase()
{
    qputenv("TZ", "Europe/Paris");
}

void ArchiveWindowTest::init()
{
    m_ui = FakeUi();
    m_deletions.clear();
    m_window = std::make_unique<ArchiveWindow>(ArchiveWindow::Actions{
        [this](const QList<qsizetype> &places) { m_deletions.append(places); },
        [this](const QList<PlayerScore> &scores) { CopyScoreboardCommand(scores, m_ui); }});
    // The current puzzle: Zoé plays once more.
    m_window->setArchive(season(), puzzle(u"X"_s, 3, {u"Zoé 1 9"_s}).turns, u"X"_s);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void ArchiveWindowTest::cleanup()
{
    m_window.reset();
}

void ArchiveWindowTest::select(const QList<int> &rows)
{
    QTableView *puzzles = view(u"puzzles"_s);
    puzzles->clearSelection();
    for (const int row : rows)
        puzzles->selectionModel()->select(puzzles->model()->index(row, 0),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    puzzles->selectionModel()->setCurrentIndex(puzzles->model()->index(rows.first(), 0),
                                               QItemSelectionModel::NoUpdate);
}

void ArchiveWindowTest::puzzlesNewestFirst()
{
    QCOMPARE(rows(view(u"puzzles"_s)), (QStringList{
                                           u"24/12/2026 14:05|IL PLEUT.|2|abandonnée"_s,
                                           u"23/12/2026 14:05|ÇA VA ?|2|Léo"_s,
                                           u"22/12/2026 14:05|LE CHAT DORT.|3|Romane"_s,
                                       }));
}

void ArchiveWindowTest::journalOfTheSelectedPuzzle()
{
    // The newest is shown first.
    QCOMPARE(rows(view(u"journal"_s)), (QStringList{
                                           u"1|24/12/2026 14:05:09|[b]Ana|PROPOSITION 1|1|6"_s,
                                           u"2|24/12/2026 14:06:09|Zoé|PROPOSITION 2|2|4"_s,
                                       }));
    select({2});
    QCOMPARE(rows(view(u"journal"_s)).size(), 3);
    QCOMPARE(cell(view(u"journal"_s), 2, 2), u"Romane"_s);
    QCOMPARE(view(u"journal"_s)->editTriggers(), QAbstractItemView::NoEditTriggers);
}

void ArchiveWindowTest::scoreboardWithTies()
{
    QCOMPARE(rows(view(u"scoreboard"_s)), (QStringList{
                                              u"1|Léo|6|6|1|2"_s,
                                              u"1|Romane|6|6|1|2"_s,
                                              u"3|Zoé|4|4|0|3"_s,
                                              u"4|[b]Ana|1|1|0|1"_s,
                                          }));
}

// «Copier le classement» hands over the scoreboard as it shows.
void ArchiveWindowTest::copiedScoreboardPost()
{
    button(u"copyScoreboard"_s)->click();
    QCOMPARE(
        m_ui.clipboard,
        u"[b]Classement de la saison[/b]\r\r"
        u"1. [b]Léo[/b] : 6 point(s), 6 lettre(s) trouvée(s), 1 partie(s) gagnée(s), 2 tour(s) "
        u"joué(s) (ex æquo)\r"
        u"1. [b]Romane[/b] : 6 point(s), 6 lettre(s) trouvée(s), 1 partie(s) gagnée(s), 2 tour(s) "
        u"joué(s) (ex æquo)\r"
        u"3. [b]Zoé[/b] : 4 point(s), 4 lettre(s) trouvée(s), 0 partie(s) gagnée(s), 3 tour(s) "
        u"joué(s)\r"
        u"4. [b][\u200Bb\u200B]Ana[/b] : 1 point(s), 1 lettre(s) trouvée(s), 0 partie(s) "
        u"gagnée(s), 1 "
        u"tour(s) joué(s)\r"_s);
}

// «Supprimer» hands over the selected puzzles' places, oldest first, and
// changes nothing itself; the window shows the puzzles it is given next.
// Whether to delete and the undo are the page's business.
void ArchiveWindowTest::deletionHandsOverTheSelected()
{
    QVERIFY(!button(u"undoDelete"_s));
    select({0, 2}); // IL PLEUT. and LE CHAT DORT.
    button(u"delete"_s)->click();
    select({1});
    QTest::keyClick(button(u"delete"_s), Qt::Key_Space);
    QCOMPARE(m_deletions, (QList<QList<qsizetype>>{{0, 2}, {1}}));
    QCOMPARE(m_window->puzzles(), season());

    // The puzzles given next, none chosen: «Supprimer» goes out, and the
    // focus it held goes to the list, not to the next button.
    button(u"delete"_s)->setFocus(Qt::TabFocusReason);
    m_window->setArchive({season().at(1)}, {});
    QCOMPARE(view(u"puzzles"_s)->model()->rowCount(), 1);
    QCOMPARE(m_window->focusWidget(), view(u"puzzles"_s));
    // The scoreboard is the one puzzle's alone.
    QCOMPARE(rows(view(u"scoreboard"_s)), (QStringList{u"1|Léo|4|4|1|1"_s, u"2|Zoé|1|1|0|1"_s}));
    view(u"puzzles"_s)->clearSelection();
    QVERIFY(!button(u"delete"_s)->isEnabled());
    button(u"delete"_s)->click();
    QCOMPARE(m_deletions.size(), 2);
}

void ArchiveWindowTest::exportSelectedOrAll()
{
    const QString path = m_dir.filePath(u"turns.csv"_s);
    QString suggested;
    QString chosen;
    m_window->setFileChooser([&](QWidget *, const QString &name) {
        suggested = name;
        return chosen;
    });
    QSignalSpy ended(m_window.get(), &ArchiveWindow::exportEnded);
    const auto exported = [&] {
        button(u"export"_s)->click();
        if (!chosen.isEmpty() && !ended.wait(10000))
            return QList<QByteArray>{"no end"};
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll().split('\n') : QList<QByteArray>();
    };

    // Cancelled: nothing is written.
    QCOMPARE(exported(), QList<QByteArray>());
    QVERIFY(suggested.endsWith(u"/parties.csv"_s));
    QCOMPARE(ended.size(), 0);

    chosen = path;
    select({1});
    QList<QByteArray> lines = exported();
    QCOMPARE(lines.size(), 1 + 2 + 1); // the header, two turns, and the end of the last line
    QVERIFY(lines.at(1).startsWith("2026-12-23,ÇA VA ?,1,"));
    QVERIFY(lines.at(2).startsWith("2026-12-23,ÇA VA ?,2,"));

    // None selected: every puzzle and the one being played, as the scoreboard counts.
    view(u"puzzles"_s)->clearSelection();
    lines = exported();
    QCOMPARE(lines.size(), 1 + 7 + 1 + 1);
    QVERIFY(lines.at(1).startsWith("2026-12-22,LE CHAT DORT.,1,"));
    QVERIFY(lines.at(7).startsWith("2026-12-24,IL PLEUT.,2,"));
    QVERIFY(lines.at(8).startsWith("2026-12-25,X,1,2026-12-25 14:05:09,Zoé,"));
    QCOMPARE(ended.size(), 2);
    QCOMPARE(ended.last().first().toString(), QString());
}

void ArchiveWindowTest::exportRefused()
{
    const QString path = m_dir.filePath(u"nowhere/turns.csv"_s);
    m_window->setFileChooser([&](QWidget *, const QString &) { return path; });
    QSignalSpy ended(m_window.get(), &ArchiveWindow::exportEnded);
    BoxAnswerer box;
    button(u"export"_s)->click();
    QVERIFY(ended.wait(10000));
    const QString error = ended.first().first().toString();
    QCOMPARE(error, texts::CannotExport.arg(path, u"No such file or directory"_s));
    QCOMPARE(box.count, 1);
    QCOMPARE(box.text, error);
    QCOMPARE(box.icon, QMessageBox::Critical);
    QVERIFY(button(u"export"_s)->isEnabled());
}

void ArchiveWindowTest::longSeasonCountedOffTheWindowsThread()
{
    QStringList turns;
    for (int i = 0; i < 60'000; ++i)
        turns << (i % 2 ? u"Zoé 1 9"_s : u"Léo 1 9"_s);
    const QList<Puzzle> puzzles{puzzle(u"LONG"_s, 0, turns)};
    QSignalSpy shown(m_window.get(), &ArchiveWindow::scoreboardShown);
    m_window->setArchive(puzzles, {});
    QCOMPARE(shown.size(), 0);
    QVERIFY(shown.wait(10000));
    QCOMPARE(rows(view(u"scoreboard"_s)),
             (QStringList{u"1|Léo|30000|30000|0|30000"_s, u"1|Zoé|30000|30000|0|30000"_s}));
}

// The keyboard alone: a dialog to a screen reader under its title; Tab
// from table to table and button to button, each table one stop, and round;
// each caption's mnemonic reaches its table; Escape and «Fermer» close the
// window and give the focus back where it was.
void ArchiveWindowTest::walkedByKeyboard()
{
    QAccessibleInterface *heard = QAccessible::queryAccessibleInterface(m_window.get());
    QCOMPARE(heard->role(), QAccessible::Dialog);
    QCOMPARE(heard->text(QAccessible::Name), u"Parties précédentes"_s);

    QLineEdit elsewhere; // a control of another window, the focus in it
    const auto open = [&] {
        m_window->close();
        elsewhere.show();
        elsewhere.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&elsewhere));
        elsewhere.setFocus();
        m_window->show();
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    };
    const auto key = [](int key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
        return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
    };
    open();
    QCOMPARE(QApplication::focusWidget(), view(u"puzzles"_s));
    // The newest puzzle is current, not chosen: Space chooses it.
    QVERIFY(!button(u"delete"_s)->isEnabled());
    key(Qt::Key_Space);
    QVERIFY(button(u"delete"_s)->isEnabled());
    // The journal's table has one row more than the puzzles' too.
    const QStringList stops{u"journal"_s, u"scoreboard"_s, u"delete"_s, u"copyScoreboard"_s,
                            u"export"_s,  u"close"_s,      u"puzzles"_s};
    QStringList walked;
    for (qsizetype i = 0; i < stops.size(); ++i)
        walked << key(Qt::Key_Tab);
    QCOMPARE(walked, stops);
    walked.clear();
    for (qsizetype i = 0; i < stops.size(); ++i)
        walked << key(Qt::Key_Backtab, Qt::ShiftModifier);
    QStringList back(stops.crbegin() + 1, stops.crend());
    back << u"puzzles"_s;
    QCOMPARE(walked, back);
    QCOMPARE(key(Qt::Key_O, Qt::AltModifier), u"journal"_s);
    QCOMPARE(key(Qt::Key_M, Qt::AltModifier), u"scoreboard"_s);
    QCOMPARE(key(Qt::Key_R, Qt::AltModifier), u"puzzles"_s);
    // Arrows move in the table, and Return deletes nothing.
    key(Qt::Key_Down);
    QCOMPARE(view(u"puzzles"_s)->currentIndex().row(), 1);
    QCOMPARE(cell(view(u"journal"_s), 0, 2), u"Zoé"_s);
    key(Qt::Key_Return);
    QCOMPARE(m_window->puzzles().size(), 3);

    key(Qt::Key_Escape);
    QVERIFY(!m_window->isVisible());
    QTRY_COMPARE(QApplication::focusWidget(), &elsewhere);

    open();
    button(u"close"_s)->setFocus(Qt::TabFocusReason);
    key(Qt::Key_Space);
    QVERIFY(!m_window->isVisible());
    QTRY_COMPARE(QApplication::focusWidget(), &elsewhere);
}

// Each column shows its whole text but the sentence's and the proposal's,
// which take the room left and give their whole text in a tip.
void ArchiveWindowTest::columnsShowTheirText()
{
    const QString sentence = u"LE CHAT DORT SUR LE TAPIS DU SALON, PRÈS DU FEU, "_s.repeated(6);
    QList<Puzzle> puzzles = season();
    puzzles.append(puzzle(sentence, 3, {u"Maximilienne-Apolline 3 0"_s}));
    puzzles.last().turns.first().proposal = sentence;
    m_window->setArchive(puzzles, {});
    m_window->resize(1900, 700);
    QTest::qWait(50);
    const struct
    {
        QString table;
        int elided;
    } tables[] = {{u"puzzles"_s, 1}, {u"journal"_s, 3}, {u"scoreboard"_s, 1}};
    for (const auto &[name, elided] : tables) {
        QTableView *table = view(name);
        const QFontMetrics metrics(table->font());
        int widths = 0;
        for (int column = 0; column < table->model()->columnCount(); ++column) {
            widths += table->columnWidth(column);
            if (column == elided)
                continue;
            for (int row = 0; row < table->model()->rowCount(); ++row) {
                const QString text = cell(table, row, column);
                QVERIFY2(metrics.horizontalAdvance(text) < table->columnWidth(column),
                         qPrintable(name + u": "_s + text));
            }
        }
        QVERIFY2(widths <= table->viewport()->width(), qPrintable(name));
        QVERIFY2(table->columnWidth(elided) > table->viewport()->width() / 3, qPrintable(name));
    }
    QCOMPARE(view(u"puzzles"_s)->model()->index(0, 1).data(Qt::ToolTipRole), sentence);
    QCOMPARE(cell(view(u"puzzles"_s), 0, 3), u"Maximilienne-Apolline"_s);
    QCOMPARE(view(u"journal"_s)->model()->index(0, 3).data(Qt::ToolTipRole), sentence);
}

QTEST_MAIN(ArchiveWindowTest)
#include "archivewindow_test.moc"
