/*
 * Keeps a recovery copy on disk in step with the page: written while the page differs from its
 * file, removed once it does not. A change starts a timer, sync passes a snapshot to a single
 * worker thread, and done, back on the keeper's own thread, notes what the copy now holds.
 * setPagePath comes first, then offerCopy may give an earlier copy back to the page. m_untouchable
 * guards a file that must be neither written nor removed, and m_ended stops all work after endRun
 * or discard.
 */
#include "recoverykeeper.h"

#include "model/texts.h"

#include <QCoreApplication>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace brelu {

// Holds a reference to the page, not a copy: the page must live as long as the keeper may still
// sync or end the run.
RecoveryKeeper::RecoveryKeeper(const PageState &page, QObject *parent)
    : QObject(parent), m_page(page)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(WriteDelay);
    connect(&m_timer, &QTimer::timeout, this, &RecoveryKeeper::sync);
    // One thread keeps the tasks in order, so a removal cannot overtake the write queued before
    // it.
    m_pool.setMaxThreadCount(1);
}

RecoveryKeeper::~RecoveryKeeper()
{
    // A running task still uses this keeper to post its result.
    m_pool.waitForDone();
}

void RecoveryKeeper::setPagePath(const QString &pagePath)
{
    // Results for the former path must arrive before the fields below are reset, or they would be
    // taken for the new copy's.
    finishTasks();
    m_pagePath = pagePath;
    m_copy = RecoveryCopy(pagePath);
    // Assumed until a read or a removal shows otherwise, so that a leftover file is not forgotten.
    m_mayExist = true;
    m_untouchable = false;
    m_written.reset();
}

bool RecoveryKeeper::offerCopy(PageState &page, UserInterface &ui)
{
    const bool taken = offerOwnCopy(page, ui);
    // The run may have ended while the question was open; no second box is shown then.
    if (!m_ended)
        tellOthersCopies(ui);
    return taken;
}

void RecoveryKeeper::tellOthersCopies(UserInterface &ui) const
{
    const QList<OthersCopy> others = RecoveryCopy::othersBeside(m_pagePath);
    if (others.isEmpty())
        return;
    QStringList lines;
    for (const OthersCopy &copy : others) {
        const QDateTime local = copy.modified.toLocalTime();
        const QString whose = copy.ownerName.isEmpty()
                                  ? texts::OthersCopyUserNumber.arg(QString::number(copy.owner))
                                  : texts::OthersCopyUser.arg(copy.ownerName);
        lines << texts::OthersCopyFound.arg(whose, local.toString(u"dd/MM/yyyy"_s),
                                            local.toString(u"HH:mm"_s));
    }
    lines << (others.size() == 1 ? texts::OthersCopyLeft : texts::OthersCopiesLeft).toString();
    ui.message(lines.join(u'\r'), UserInterface::Icon::Warning);
}

bool RecoveryKeeper::offerOwnCopy(PageState &page, UserInterface &ui)
{
    const RecoveryCopy::Reading reading = m_copy.read();
    switch (reading.state) {
    case RecoveryCopy::State::Missing:
        m_mayExist = false;
        return false;
    case RecoveryCopy::State::Others:
        // Another user's file came to this user's name since it was chosen.
        m_untouchable = true;
        return false;
    case RecoveryCopy::State::Bad:
        // An empty result means the bad file could not be moved, so it stays in place and is left
        // alone from then on.
        m_untouchable = m_copy.setAside().isEmpty();
        m_mayExist = m_untouchable;
        return false;
    case RecoveryCopy::State::Read:
        break;
    }
    const RecoveryContent &content = reading.content;
    // A part that the copy lacks is not compared: wanted() leaves the archive out when it matches
    // the page's file.
    if (!SameStoredFields(content.fields, page) ||
        (content.journal && *content.journal != page.journal.journal()) ||
        (content.archive && *content.archive != page.archive.puzzles()) ||
        (content.bareme && *content.bareme != page.bareme)) {
        const QDateTime local = content.written.toLocalTime();
        const QString question =
            texts::RecoveryFound.arg(local.toString(u"dd/MM/yyyy"_s), local.toString(u"HH:mm"_s));
        // Until the master answers, the copy is the only trace of that page:
        // a run that a signal ends meanwhile leaves it for the next start.
        m_untouchable = true;
        const auto answer = ui.message(question, UserInterface::Icon::Question,
                                       UserInterface::Buttons::YesNoDefaultYes);
        // endRun or discard ran while the box was open. Returning with m_untouchable still true
        // keeps the copy.
        if (m_ended)
            return false;
        m_untouchable = false;
        if (answer == UserInterface::Answer::Yes) {
            page.setFields(content.fields);
            if (const auto &journal = content.journal) {
                page.journal.replaceTurns(journal->turns, journal->sentence);
                page.journal.nameNextPlayer(journal->nextPlayer);
                // What the master takes back is no step to undo.
                page.journal.takeEdits();
            }
            if (content.archive)
                page.archive.set(*content.archive);
            if (content.bareme)
                page.bareme = *content.bareme;
            // The copy and the page now agree, so these are noted as written and the next sync has
            // nothing to do. The revisions are read after the changes above, or holds() would
            // compare with outdated ones.
            m_written = content.fields;
            m_writtenJournal = page.journal.revision();
            m_writtenArchive = page.archive.revision();
            m_writtenBareme = page.bareme;
            return true;
        }
    }
    // Reached when the copy tells nothing new or the answer was not "Oui". If removal fails,
    // m_mayExist stays true and a later sync tries again.
    m_mayExist = !m_copy.remove();
    return false;
}

bool RecoveryKeeper::copyMayExist() const
{
    if (m_copy.path().isEmpty())
        return false;
    const QFileInfo info(m_copy.path());
    // exists() follows links and is false for one whose target is gone, hence the second test.
    return info.exists() || info.isSymLink();
}

void RecoveryKeeper::adoptCopyOf(const QString &otherPage)
{
    // Anything already under this page's own name, even unreadable, is kept rather than replaced.
    if (m_copy.read().state != RecoveryCopy::State::Missing)
        return;
    const RecoveryCopy::Reading other = RecoveryCopy(otherPage).read();
    if (other.state == RecoveryCopy::State::Read)
        m_copy.write(other.content);
}

void RecoveryKeeper::pageChanged()
{
    if (m_ended)
        return;
    // A change made after the choice to discard withdraws it, so endSession saves the page
    // instead.
    m_discardAtEnd = false;
    // While a task runs the change is only noted, and done() starts the timer. A timer already
    // running is not restarted, so steady typing cannot put the write off for ever.
    if (m_tasks > 0)
        m_changed = true;
    else if (!m_timer.isActive())
        m_timer.start();
}

void RecoveryKeeper::syncNow()
{
    if (m_ended)
        return;
    m_timer.stop();
    sync();
}

void RecoveryKeeper::endSession()
{
    if (m_discardAtEnd)
        discard();
    else
        endRun();
}

void RecoveryKeeper::endRun()
{
    if (m_ended)
        return;
    // Once the worker is idle and its results are in, holds() can be trusted and the write below,
    // made on this thread, meets no other.
    stop();
    if (m_untouchable)
        return;
    if (const auto content = wanted()) {
        if (!holds(*content))
            m_copy.write(*content);
    } else if (m_mayExist) {
        m_copy.remove();
    }
}

void RecoveryKeeper::discard()
{
    if (m_ended)
        return;
    stop();
    if (!m_untouchable && m_mayExist)
        m_copy.remove();
}

std::optional<RecoveryContent> RecoveryKeeper::wanted() const
{
    // nullopt means that no copy should exist.
    if (m_page.isInFile())
        return std::nullopt;
    // The puzzles played before go in only when they differ from the file's:
    // a change to the page alone does not write a long season again.
    std::optional<QList<Puzzle>> archive;
    if (!m_page.archive.isInFile())
        archive = m_page.archive.puzzles();
    return RecoveryContent{QDateTime::currentDateTimeUtc(), m_page, m_page.journal.journal(),
                           std::move(archive), m_page.bareme};
}

bool RecoveryKeeper::holds(const RecoveryContent &content) const
{
    // Revision numbers spare comparing whole lists. The time of writing is left out, as it differs
    // at each call and would make every copy look outdated. With nothing written, m_written is
    // empty and equals no fields.
    return content.fields == m_written && m_writtenJournal == m_page.journal.revision() &&
           m_writtenArchive == m_page.archive.revision() && m_writtenBareme == m_page.bareme;
}

void RecoveryKeeper::sync()
{
    m_changed = false;
    if (m_ended || m_untouchable || m_copy.path().isEmpty())
        return;
    std::optional<RecoveryContent> content = wanted();
    if (content ? holds(*content) : !m_mayExist)
        return; // the copy already is what it must be
    ++m_tasks;
    // Taken together with the content: the page may change during the write, and done() must
    // record what was written, not what the page has become.
    const Revisions revisions{m_page.journal.revision(), m_page.archive.revision(), m_page.bareme};
    // The task holds copies: the fields' QStrings share the page's text
    // until the page changes it, and are safe to read from another thread.
    m_pool.start([this, copy = m_copy, content = std::move(content), revisions] {
        const QString error =
            content ? copy.write(*content) : (copy.remove() ? QString() : u"not removed"_s);
        std::optional<PageFields> written;
        if (content)
            written = content->fields;
        // Queued to the keeper's thread, so done() changes the members without a lock.
        QMetaObject::invokeMethod(
            this, [this, written, revisions, error] { done(written, revisions, error); },
            Qt::QueuedConnection);
    });
}

void RecoveryKeeper::done(const std::optional<PageFields> &written, Revisions revisions,
                          const QString &error)
{
    --m_tasks;
    if (error.isEmpty()) {
        // After a removal written is empty, so both fields then say that no copy is left.
        m_mayExist = written.has_value();
        m_written = written;
        m_writtenJournal = revisions.journal;
        m_writtenArchive = revisions.archive;
        m_writtenBareme = revisions.bareme;
    }
    // A failed write or removal leaves the copy as it was; the next change
    // tries again.
    if (m_changed && m_tasks == 0 && !m_ended) {
        m_changed = false;
        m_timer.start();
    }
    Q_EMIT synced(error);
}

void RecoveryKeeper::finishTasks()
{
    m_pool.waitForDone();
    // Their outcome waits in this thread's queue.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

void RecoveryKeeper::stop()
{
    m_timer.stop();
    finishTasks();
    // Set last: done() may have restarted the timer during finishTasks, but sync then returns at
    // once.
    m_ended = true;
}

} // namespace brelu
