#pragma once

#include "archivemodels.h"
#include "model/bareme.h"
#include "model/game.h"
#include "seasonwindow.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <utility>

class QPushButton;
class QThread;
class QTableView;

namespace brelu {

class PageActions;

// The window of the puzzles played before («Parties précédentes»): the
// puzzles newest first, the journal of the one selected (read-only), the
// season's scoreboard over them and the puzzle being played, and the
// buttons «Supprimer», «Copier le classement», «Exporter…» and «Fermer». It
// shows the puzzles it is given and changes nothing itself: «Supprimer» and
// «Copier le classement» go to the window's commands through the functions
// it is given, and the puzzles come back through setArchive(). «Exporter…»
// writes what the scoreboard counts: the puzzles chosen, or every one and
// the puzzle being played, and says so where the focus stands.
class ArchiveWindow : public SeasonWindow
{
    Q_OBJECT

public:
    // The file «Exporter…» writes: parent the window, suggested the name
    // offered. "" when the master cancels.
    using FileChooser = std::function<QString(QWidget *parent, const QString &suggested)>;

    struct Actions
    {
        // «Supprimer»: the selected puzzles, by their places in the list
        // last set, oldest first.
        std::function<void(const QList<qsizetype> &places)> deletePuzzles;
        // «Copier le classement»: the scoreboard as it shows.
        std::function<void(const QList<PlayerScore> &scores)> copyScoreboard;
    };

    explicit ArchiveWindow(Actions actions = {}, QWidget *parent = nullptr);
    // Waits for a scoreboard or an export still running on its thread.
    ~ArchiveWindow() override;

    // Shows puzzles (oldest first, as they were kept) and the scoreboard
    // over them and current, the turns of the puzzle being played on
    // currentSentence.
    void setArchive(const QList<Puzzle> &puzzles, const QList<Turn> &current,
                    const QString &currentSentence = {});
    // The scoreboard and the export count points with bareme (a new page's
    // until set).
    void setBareme(const Bareme &bareme);
    const QList<Puzzle> &puzzles() const { return m_puzzles; }

    // QFileDialog's save dialog, unless set.
    void setFileChooser(FileChooser chooser) { m_chooseFile = std::move(chooser); }

Q_SIGNALS:
    // The scoreboard shows the puzzles and turns last set.
    void scoreboardShown();
    // An export has ended: "" or the text of the box that said why not.
    void exportEnded(const QString &error);

private:
    void showSelected();
    void fitColumns();
    void showPuzzles();
    void recount();
    // The selected puzzles' places, oldest first.
    QList<qsizetype> selectedPlaces() const;
    void deleteSelected();
    void copyScoreboard();
    void exportTurns();
    void runOnThread(std::function<void()> work, std::function<void()> done);
    void updateButtons();

    QList<Puzzle> m_puzzles;
    QList<Turn> m_current;
    Bareme m_bareme;
    QString m_currentSentence;
    Actions m_actions;
    quint64 m_count = 0;        // the scoreboard asked for last
    QList<QThread *> m_threads; // not yet ended
    bool m_exporting = false;

    PuzzleListModel m_puzzleModel;
    TurnListModel m_turnModel;
    ScoreboardModel m_scoreModel;
    QTableView *m_puzzleView;
    QTableView *m_turnView;
    QTableView *m_scoreView;
    QPushButton *m_delete;
    QPushButton *m_copy;
    QPushButton *m_export;
    FileChooser m_chooseFile;
};

// The window of the puzzles played before on actions' page, its «Supprimer»
// and «Copier le classement» each an action through actions.
std::unique_ptr<ArchiveWindow> MakeArchiveWindow(PageActions &actions, QWidget *parent);

} // namespace brelu
