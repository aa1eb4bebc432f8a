#include "archivewindow.h"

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
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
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

QTableView *makeView(QAbstractItemModel *model, const QString &name, QWidget *parent)
{
    auto *view = new QTableView(parent);
    view->setObjectName(name);
    view->setModel(model);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setWordWrap(false);
    view->verticalHeader()->hide();
    // Rows of one height: a long season opens without measuring each row.
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->horizontalHeader()->setStretchLastSection(true);
    return view;
}

QWidget *titled(QStringView title, QWidget *content)
{
    auto *box = new QGroupBox(title.toString());
    auto *layout = new QVBoxLayout(box);
    layout->addWidget(content);
    return box;
}

QPushButton *makeButton(QStringView caption, const QString &name, QBoxLayout *row)
{
    auto *button = new QPushButton(caption.toString());
    button->setObjectName(name);
    button->setAutoDefault(false);
    row->addWidget(button);
    return button;
}

} // namespace

ArchiveWindow::ArchiveWindow(Actions actions, QWidget *parent)
    : QWidget(parent, Qt::Window), m_actions(std::move(actions)), m_puzzleModel(this),
      m_turnModel(this), m_scoreModel(this),
      m_chooseFile([](QWidget *parent, const QString &suggested) {
          return QFileDialog::getSaveFileName(parent, texts::ExportTitle.toString(), suggested,
                                              texts::ExportFilter.toString());
      })
{
    setObjectName(u"archiveWindow"_s);
    setWindowTitle(texts::ArchiveTitle.toString());

    m_puzzleView = makeView(&m_puzzleModel, u"puzzles"_s, this);
    m_turnView = makeView(&m_turnModel, u"journal"_s, this);
    m_scoreView = makeView(&m_scoreModel, u"scoreboard"_s, this);
    m_turnView->setSelectionMode(QAbstractItemView::NoSelection);
    m_puzzleView->setSelectionMode(QAbstractItemView::ExtendedSelection);

    auto *left = new QSplitter(Qt::Vertical);
    left->addWidget(titled(texts::ArchivePuzzles, m_puzzleView));
    left->addWidget(titled(texts::ArchiveJournal, m_turnView));
    auto *sides = new QSplitter(Qt::Horizontal);
    sides->addWidget(left);
    sides->addWidget(titled(texts::ArchiveScoreboard, m_scoreView));
    sides->setStretchFactor(0, 3);
    sides->setStretchFactor(1, 2);

    auto *buttons = new QHBoxLayout;
    m_delete = makeButton(texts::ArchiveDelete, u"delete"_s, buttons);
    m_copy = makeButton(texts::ArchiveCopyScoreboard, u"copyScoreboard"_s, buttons);
    m_export = makeButton(texts::ArchiveExport, u"export"_s, buttons);
    buttons->addStretch();
    QPushButton *close = makeButton(texts::ArchiveClose, u"close"_s, buttons);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(sides, 1);
    layout->addLayout(buttons);
    resize(900, 600);

    connect(m_puzzleView->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &ArchiveWindow::showSelected);
    connect(m_puzzleView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ArchiveWindow::updateButtons);
    connect(m_delete, &QPushButton::clicked, this, &ArchiveWindow::deleteSelected);
    connect(m_copy, &QPushButton::clicked, this, &ArchiveWindow::copyScoreboard);
    connect(m_export, &QPushButton::clicked, this, &ArchiveWindow::exportTurns);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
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

void ArchiveWindow::setArchive(const QList<Puzzle> &puzzles, const QList<Turn> &current)
{
    // Lists the window holds already compare at once (their data is shared):
    // a key typed in the page costs nothing here, a turn played one count.
    if (puzzles == m_puzzles) {
        if (current != m_current) {
            m_current = current;
            recount();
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
    m_puzzleModel.set(m_puzzles);
    if (!m_puzzles.isEmpty())
        m_puzzleView->setCurrentIndex(m_puzzleModel.index(0, 0));
    showSelected();
    recount();
    updateButtons();
}

void ArchiveWindow::showSelected()
{
    const QModelIndex current = m_puzzleView->currentIndex();
    m_turnModel.set(current.isValid() ? m_puzzles.at(m_puzzleModel.itemAt(current.row())).turns
                                      : QList<Turn>());
}

void ArchiveWindow::recount()
{
    const quint64 count = ++m_count;
    qsizetype turns = m_current.size();
    for (const Puzzle &puzzle : std::as_const(m_puzzles))
        turns += puzzle.turns.size();
    if (turns <= ThreadedTurns) {
        m_scoreModel.set(Scoreboard(m_puzzles, m_current, m_bareme));
        Q_EMIT scoreboardShown();
        return;
    }
    auto scores = std::make_shared<QList<PlayerScore>>();
    runOnThread([scores, puzzles = m_puzzles, current = m_current,
                 bareme = m_bareme] { *scores = Scoreboard(puzzles, current, bareme); },
                [this, scores, count] {
                    if (count != m_count) // a newer count is on its way
                        return;
                    m_scoreModel.set(*scores);
                    Q_EMIT scoreboardShown();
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
    // The selected puzzles, oldest first, or all when none is.
    const QList<qsizetype> chosen = selectedPlaces();
    QList<Puzzle> puzzles;
    for (const qsizetype index : std::as_const(chosen))
        puzzles.append(m_puzzles.at(index));
    if (chosen.isEmpty())
        puzzles = m_puzzles;

    const QString path = m_chooseFile(this, QDir::home().filePath(texts::ExportName.toString()));
    if (path.isEmpty())
        return;
    m_exporting = true;
    updateButtons();
    auto error = std::make_shared<QString>();
    runOnThread([error, path, puzzles,
                 bareme = m_bareme] { *error = ExportTurnsCsv(path, puzzles, bareme); },
                [this, error] {
                    m_exporting = false;
                    updateButtons();
                    if (!error->isEmpty())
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
    m_delete->setEnabled(m_puzzleView->selectionModel()->hasSelection());
    m_export->setEnabled(!m_exporting && !m_puzzles.isEmpty());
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
