/*
 * Makes the journal and archive windows on first request and keeps them for later ones, so closing
 * one only hides it. Page changes come in through follow(), and both ways of showing a window end
 * in showBeside().
 */
#include "seasonwindows.h"

#include "model/pagestate.h"
#include "ui/pageactions.h"

#include <QAction>

namespace brelu {

SeasonWindows::SeasonWindows(PageActions &actions, QWidget *main,
                             std::function<QList<QAction *>()> history,
                             std::function<QList<LentKey>()> lent, std::function<void()> entered)
    : m_actions(actions), m_main(main), m_history(std::move(history)), m_lent(std::move(lent)),
      m_entered(std::move(entered))
{
}

// The journal window also has main as its Qt parent, so this must run before main deletes its
// children.
SeasonWindows::~SeasonWindows() = default;

void SeasonWindows::showJournal()
{
    if (!m_journal) {
        m_journal = MakeJournalWindow(m_actions, m_main);
        // Asked once, at creation: keys that change later don't reach the window.
        for (const LentKey &lent : m_lent())
            m_journal->addKey(lent.key, lent.press);
        QObject::connect(m_journal.get(), &JournalWindow::nextPlayerEntered, m_main,
                         [this] { m_entered(); });
    }
    showBeside(m_journal.get());
}

void SeasonWindows::showArchive(const PageState &page)
{
    if (!m_archive)
        m_archive = MakeArchiveWindow(m_actions, m_main);
    // Filled before each show, because follow() skips this window while it is hidden.
    showInArchive(page);
    showBeside(m_archive.get());
}

void SeasonWindows::follow(const PageState &page)
{
    // Refreshed even when hidden: JournalWindow puts off its costly tally until it shows.
    if (m_journal)
        m_journal->refresh();
    if (m_archive && m_archive->isVisible())
        showInArchive(page);
}

void SeasonWindows::showInArchive(const PageState &page)
{
    m_archive->setBareme(page.bareme);
    m_archive->setArchive(page.archive.puzzles(), page.journal.turns(), page.journal.sentence());
}

void SeasonWindows::close()
{
    // A visible journal commits the name still being typed and saves its geometry as it closes.
    if (m_journal)
        m_journal->close();
    if (m_archive)
        m_archive->close();
}

void SeasonWindows::showBeside(QWidget *window)
{
    // The same items, so the keys undo and redo the page's steps there too.
    window->addActions(m_history());
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace brelu
