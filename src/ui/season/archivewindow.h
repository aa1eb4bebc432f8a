#pragma once

#include "archivemodels.h"
#include "model/game.h"
#include "seasonwindow.h"

#include <QList>
#include <QString>

#include <functional>
#include <utility>

class QPushButton;
class QThread;
class QTableView;

namespace brelu {

// The window of the puzzles played before («Parties précédentes»): the
// puzzles newest first, the journal of the one selected (read-only), the
// season's scoreboard over them and the puzzle being played, and the
// buttons «Supprimer», «Annuler la suppression», «Copier le classement»,
// «Exporter…» and «Fermer». It works on a copy of the puzzles; a deletion
// or its undo hands the new list to its owner (puzzlesChanged), which keeps
// it until "Enregistrer". Deletions can be undone while it stays open.
// «Exporter…» writes what the scoreboard counts: the puzzles selected, or
// all of them and the puzzle being played.
class ArchiveWindow : public SeasonWindow
{
    Q_OBJECT

public:
    // The file «Exporter…» writes: parent the window, suggested the name
    // offered. "" when the master cancels.
    using FileChooser = std::function<QString(QWidget *parent, const QString &suggested)>;
    using Clipboard = std::function<void(const QString &text)>;

    explicit ArchiveWindow(QWidget *parent = nullptr);
    // Waits for a scoreboard or an export still running on its thread.
    ~ArchiveWindow() override;

    // Shows puzzles (oldest first, as they were kept) and the scoreboard
    // over them and current, the turns of the puzzle being played on
    // currentSentence.
    void setArchive(const QList<Puzzle> &puzzles, const QList<Turn> &current,
                    const QString &currentSentence = {});
    const QList<Puzzle> &puzzles() const { return m_puzzles; }

    // QFileDialog's save dialog, unless set.
    void setFileChooser(FileChooser chooser) { m_chooseFile = std::move(chooser); }
    // The system clipboard as plain text, unless set.
    void setClipboard(Clipboard clipboard) { m_clipboard = std::move(clipboard); }

Q_SIGNALS:
    // A deletion or its undo changed the puzzles.
    void puzzlesChanged(const QList<Puzzle> &puzzles);
    // The scoreboard shows the puzzles and turns last set.
    void scoreboardShown();
    // An export has ended: "" or the text of the box that said why not.
    void exportEnded(const QString &error);

protected:
    void closing() override;

private:
    void showSelected();
    void fitColumns();
    void showPuzzles();
    void recount();
    void deleteSelected();
    void undoDeletion();
    void copyScoreboard();
    void exportTurns();
    void runOnThread(std::function<void()> work, std::function<void()> done);
    void updateButtons();

    QList<Puzzle> m_puzzles;
    QList<Turn> m_current;
    QString m_currentSentence;
    // Each deletion: the puzzles it took, by their place in the list then,
    // in the order of those places.
    QList<QList<std::pair<qsizetype, Puzzle>>> m_deletions;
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
    QPushButton *m_undoDelete;
    QPushButton *m_copy;
    QPushButton *m_export;
    FileChooser m_chooseFile;
    Clipboard m_clipboard;
};

} // namespace brelu
