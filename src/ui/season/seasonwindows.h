#pragma once

#include "archivewindow.h"
#include "journalwindow.h"

#include <QKeySequence>
#include <QList>

#include <functional>
#include <memory>

class QAction;
class QWidget;

namespace brelu {

class PageState;
class PageActions;

// The two windows of the season beside the main one, each made on first use
// and kept in step with the page: the journal, and the puzzles played before.
// Both reach the page through actions alone.
class SeasonWindows
{
public:
    // A key of the main window's that the journal window lends: what it does.
    struct LentKey
    {
        QKeySequence key;
        std::function<void()> press;
    };
    // main owns the windows; history holds the Édition items, whose keys
    // undo and redo the page's steps in both windows too; lent, asked when
    // the journal window is made, the main window's keys it lends; entered,
    // what Return in its next player does once the name is given.
    SeasonWindows(PageActions &actions, QWidget *main, std::function<QList<QAction *>()> history,
                  std::function<QList<LentKey>()> lent, std::function<void()> entered);
    ~SeasonWindows();

    // nullptr until first shown.
    JournalWindow *journal() const { return m_journal.get(); }
    ArchiveWindow *archive() const { return m_archive.get(); }

    // Each window made if need be, shown from page, above the others.
    void showJournal();
    void showArchive(const PageState &page);
    // The page may have changed: the journal shows it, and so does the
    // puzzles' window while it is open.
    void follow(const PageState &page);
    void close();

private:
    void showBeside(QWidget *window);
    // The puzzles' window shows page's puzzles, turns and barème.
    void showInArchive(const PageState &page);

    PageActions &m_actions;
    QWidget *m_main;
    std::function<QList<QAction *>()> m_history;
    std::function<QList<LentKey>()> m_lent;
    std::function<void()> m_entered;
    std::unique_ptr<JournalWindow> m_journal;
    std::unique_ptr<ArchiveWindow> m_archive;
};

} // namespace brelu
