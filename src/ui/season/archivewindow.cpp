#include "archivewindow.h"

#include "journalmodel.h"

#include "commands/pagecommands.h"
#include "commands/resultsentence.h"
#include "engine/scoreboard.h"
#include "export/csvexport.h"
#include "model/texts.h"
#include "ui/layout.h"
#include "ui/messagebox.h"
#include "ui/pageactions.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QThread>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace brelu {

namespace {

// Past this many turns the scoreboard is counted off the window's thread
// (about 16 ms of counting on this machine's kind).
constexpr qsizetype ThreadedTurns = 50'000;

// A table under its caption.
QWidget *captioned(QLabel *caption, QWidget *table)
{
    auto *pane = new QWidget;
    auto *layout = new QVBoxLayout(pane);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(caption);
    layout->addWidget(table, 1);
    return pane;
}

} // namespace

ArchiveWindow::ArchiveWindow(Actions actions, QWidget *parent)
    : SeasonWindow(texts::ArchiveTitle, parent), m_actions(std::move(actions)), m_puzzleModel(this),
      m_turnModel(this), m_scoreModel(this),
      m_chooseFile([](QWidget *parent, const QString &suggested) {
          return QFileDialog::getSaveFileName(parent, texts::ExportTitle.toString(), suggested,
                                              texts::ExportFilter.toString());
      })
{
    setObjectName(u"archiveWindow"_s);

    m_puzzleView = makeTable(&m_puzzleModel, u"puzzles"_s);
    m_turnView = makeTable(&m_turnModel, u"journal"_s, CurrentRow::Last);
    m_scoreView = makeTable(&m_scoreModel, u"scoreboard"_s);
    for (QTableView *view : {m_puzzleView, m_turnView, m_scoreView})
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_turnView->setSelectionMode(QAbstractItemView::NoSelection);
    m_puzzleView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The sentence, the proposal and the player take the room the others leave.
    m_puzzleView->horizontalHeader()->setSectionResizeMode(PuzzleListModel::SentenceColumn,
                                                           QHeaderView::Stretch);
    m_turnView->horizontalHeader()->setSectionResizeMode(JournalModel::ProposalColumn,
                                                         QHeaderView::Stretch);
    m_scoreView->horizontalHeader()->setSectionResizeMode(ScoreboardModel::PlayerColumn,
                                                          QHeaderView::Stretch);

    // One above the other, so that a screen reader's review of the screen
    // meets one table a line.
    auto *tables = new QSplitter(Qt::Vertical);
    tables->setChildrenCollapsible(false);
    tables->addWidget(captioned(captionOf(texts::ArchivePuzzles, m_puzzleView), m_puzzleView));
    tables->addWidget(captioned(captionOf(texts::ArchiveJournal, m_turnView), m_turnView));
    tables->addWidget(captioned(captionOf(texts::ArchiveScoreboard, m_scoreView), m_scoreView));

    auto *buttons = new QHBoxLayout;
    m_delete = makeButton(texts::ArchiveDelete, u"delete"_s);
    m_copy = makeButton(texts::ArchiveCopyScoreboard, u"copyScoreboard"_s);
    m_export = makeButton(texts::ArchiveExport, u"export"_s);
    QPushButton *close = makeButton(texts::ArchiveClose, u"close"_s);
    for (QPushButton *button : {m_delete, m_copy, m_export})
        buttons->addWidget(button);
    buttons->addStretch();
    buttons->addWidget(close);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tables, 1);
    layout->addLayout(buttons);
    resize(900, 700);

    connect(m_puzzleView->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &ArchiveWindow::showSelected);
    connect(m_puzzleView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ArchiveWindow::updateButtons);
    connect(m_delete, &QPushButton::clicked, this, &ArchiveWindow::deleteSelected);
    connect(m_copy, &QPushButton::clicked, this, &ArchiveWindow::copyScoreboard);
    connect(m_export, &QPushButton::clicked, this, &ArchiveWindow::exportTurns);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    updateButtons();
}

ArchiveWindow::~ArchiveWindow()
{
    // A thread that ends now reaches no window: its end, posted to this
    // one, goes with it.
    for (QThread *thread : std::as_const(m_threads)) {
        thread->wait();
        delete thread;
    }
}

void ArchiveWindow::setArchive(const QList<Puzzle> &puzzles, const QList<Turn> &current,
                               const QString &currentSentence)
{
    m_currentSentence = currentSentence;
    // Lists the window holds already compare at once (their data is shared):
    // a key typed in the page costs nothing here, a turn played one count.
    if (puzzles == m_puzzles) {
        if (current != m_current) {
            m_current = current;
            recount();
            updateButtons();
        }
        return;
    }
    m_puzzles = puzzles;
    m_current = current;
    showPuzzles();
}

void ArchiveWindow::setBareme(const Bareme &bareme)
{
    if (bareme == m_bareme)
        return;
    m_bareme = bareme;
    recount();
}

void ArchiveWindow::showPuzzles()
{
    // The newest is current, its journal shown, and none is chosen: the
    // master chooses what «Supprimer» takes, and «Exporter…» writes the
    // whole season until then.
    m_puzzleModel.set(m_puzzles);
    showSelected();
    recount();
    updateButtons();
    fitColumns();
}

void ArchiveWindow::showSelected()
{
    const QModelIndex current = m_puzzleView->currentIndex();
    m_turnModel.set(current.isValid() ? m_puzzles.at(m_puzzleModel.itemAt(current.row())).turns
                                      : QList<Turn>());
    const int turns = m_turnModel.rowCount();
    fitColumn(m_turnView, JournalModel::TurnColumn,
              columnTexts(m_turnView, JournalModel::TurnColumn, turns - 1, turns));
    // A time carries its day unless it is today's: the first and the last say how wide.
    QStringList times = columnTexts(m_turnView, JournalModel::TimeColumn, 0, 1);
    times += columnTexts(m_turnView, JournalModel::TimeColumn, turns - 1, turns);
    fitColumn(m_turnView, JournalModel::TimeColumn, times);
    for (const int column :
         {JournalModel::PlayerColumn, JournalModel::FoundColumn, JournalModel::LeftColumn})
        fitColumn(m_turnView, column, columnTexts(m_turnView, column, 0, turns));
}

void ArchiveWindow::fitColumns()
{
    const int puzzles = m_puzzleModel.rowCount();
    // Every date is written with as many digits.
    fitColumn(m_puzzleView, PuzzleListModel::DateColumn,
              columnTexts(m_puzzleView, PuzzleListModel::DateColumn, 0, std::min(puzzles, 1)));
    for (const int column : {PuzzleListModel::TurnsColumn, PuzzleListModel::WinnerColumn})
        fitColumn(m_puzzleView, column, columnTexts(m_puzzleView, column, 0, puzzles));
}

void ArchiveWindow::recount()
{
    const quint64 count = ++m_count;
    qsizetype turns = m_current.size();
    for (const Puzzle &puzzle : std::as_const(m_puzzles))
        turns += puzzle.turns.size();
    const auto show = [this](const QList<PlayerScore> &scores) {
        m_scoreModel.set(scores);
        const int rows = m_scoreModel.rowCount();
        for (int column = 0; column < ScoreboardModel::ColumnCount; ++column) {
            if (column != ScoreboardModel::PlayerColumn)
                fitColumn(m_scoreView, column, columnTexts(m_scoreView, column, 0, rows));
        }
        Q_EMIT scoreboardShown();
    };
    if (turns <= ThreadedTurns) {
        show(Scoreboard(m_puzzles, m_current, m_bareme));
        return;
    }
    auto scores = std::make_shared<QList<PlayerScore>>();
    runOnThread([scores, puzzles = m_puzzles, current = m_current,
                 bareme = m_bareme] { *scores = Scoreboard(puzzles, current, bareme); },
                [this, scores, count, show] {
                    if (count != m_count) // a newer count is on its way
                        return;
                    show(*scores);
                });
}

QList<qsizetype> ArchiveWindow::selectedPlaces() const
{
    QList<qsizetype> chosen;
    for (const QModelIndex &row : m_puzzleView->selectionModel()->selectedRows())
        chosen.append(m_puzzleModel.itemAt(row.row()));
    std::sort(chosen.begin(), chosen.end());
    return chosen;
}

void ArchiveWindow::deleteSelected()
{
    const QList<qsizetype> chosen = selectedPlaces();
    if (!chosen.isEmpty() && m_actions.deletePuzzles)
        m_actions.deletePuzzles(chosen);
}

void ArchiveWindow::copyScoreboard()
{
    if (m_actions.copyScoreboard)
        m_actions.copyScoreboard(m_scoreModel.items());
}

void ArchiveWindow::exportTurns()
{
    // One at a time. The button stays enabled meanwhile: a control disabled
    // under the focus hands it on, and a screen reader busy with that misses
    // the box of a failure that follows at once.
    if (m_exporting)
        return;
    // The chosen puzzles, oldest first; when none is, every one and the
    // puzzle being played, as the scoreboard counts them.
    const QList<qsizetype> chosen = selectedPlaces();
    QList<Puzzle> puzzles;
    for (const qsizetype index : std::as_const(chosen))
        puzzles.append(m_puzzles.at(index));
    if (chosen.isEmpty()) {
        puzzles = m_puzzles;
        if (!m_current.isEmpty())
            puzzles.append({m_currentSentence, m_current});
    }
    qsizetype turns = 0;
    for (const Puzzle &puzzle : std::as_const(puzzles))
        turns += puzzle.turns.size();

    const QString path = m_chooseFile(this, QDir::home().filePath(texts::ExportName.toString()));
    if (path.isEmpty())
        return;
    m_exporting = true;
    auto error = std::make_shared<QString>();
    runOnThread([error, path, puzzles,
                 bareme = m_bareme] { *error = ExportTurnsCsv(path, puzzles, bareme); },
                [this, error, path, turns] {
                    m_exporting = false;
                    if (error->isEmpty())
                        say((turns > 1 ? texts::SaidExported : texts::SaidExportedOne)
                                .arg(QString::number(turns), QFileInfo(path).fileName()));
                    else
                        execMessageBox(QMessageBox::Critical, *error, QMessageBox::Ok, this);
                    Q_EMIT exportEnded(*error);
                });
}

void ArchiveWindow::runOnThread(std::function<void()> work, std::function<void()> done)
{
    QThread *thread = QThread::create(std::move(work));
    m_threads.append(thread);
    connect(thread, &QThread::finished, this, [this, thread, done = std::move(done)] {
        m_threads.removeOne(thread);
        thread->deleteLater();
        done();
    });
    thread->start();
}

void ArchiveWindow::updateButtons()
{
    const auto enable = [this](QPushButton *button, bool enabled) {
        // A button that goes out under the window's focus (a box may hold
        // the program's meanwhile) would hand it to the next one, which a
        // screen reader would read over the result: the list takes it, and
        // its current row is heard.
        if (!enabled && focusWidget() == button)
            m_puzzleView->setFocus(Qt::OtherFocusReason);
        button->setEnabled(enabled);
    };
    enable(m_delete, m_puzzleView->selectionModel()->hasSelection());
    enable(m_export, !m_puzzles.isEmpty() || !m_current.isEmpty());
}

std::unique_ptr<ArchiveWindow> MakeArchiveWindow(PageActions &actions, QWidget *parent)
{
    // Each action's boxes stand over the window, made below.
    const auto window = std::make_shared<ArchiveWindow *>(nullptr);
    const auto deletePuzzles = [&actions, window](const QList<qsizetype> &places) {
        actions.act(*window, DeletionStep, [&places](PageState &page, UserInterface &ui) {
            const qsizetype count = DeletePuzzlesCommand(page, places, ui);
            return Saying(count ? ResultSentence(CommandResult::PuzzlesDeleted, page, {}, count)
                                : QString());
        });
    };
    const auto copyScoreboard = [&actions, window](const QList<PlayerScore> &scores) {
        actions.act(*window, {}, [&scores](PageState &page, UserInterface &ui) {
            CopyScoreboardCommand(scores, ui);
            return Saying(ResultSentence(CommandResult::ScoreboardCopied, page));
        });
    };
    auto made = std::make_unique<ArchiveWindow>(
        ArchiveWindow::Actions{deletePuzzles, copyScoreboard}, parent);
    *window = made.get();
    return made;
}

} // namespace brelu
