#pragma once

#include "announcer.h"
#include "commands/recoverykeeper.h"
#include "commands/resultsentence.h"
#include "commands/shellcommands.h"
#include "historyitems.h"
#include "model/pagestate.h"
#include "pageactions.h"
#include "pagehistory.h"
#include "qtuserinterface.h"
#include "season/seasonwindows.h"
#include "store/pagepath.h"
#include "store/pagestore.h"
#include "textbinding.h"

#include <QMainWindow>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QKeyEvent;
class QLabel;
class QPlainTextEdit;
class QTextEdit;

namespace brelu {

class MismatchDialog;
class SessionClient;

// Form1: the whole page in one fixed-size window. It owns the page and keeps
// each control identical to the field of the same name; every rule is the
// commands' business. Every action of every window of the program reaches
// the page through it (PageActions), as one step of the one history.
class Form1 : public QMainWindow, public PageActions
{
    Q_OBJECT

public:
    // endProgram ends the run at once; the program leaves its event loop, a
    // test counts the call.
    explicit Form1(std::function<void()> endProgram);
    ~Form1() override;

    // Before the window is first shown: the version in the caption, the page
    // file opened (a user's own copy of the installed page that does not open
    // is first offered to be set aside: OpenPageCommand), the window's place,
    // lettres_trouvées "0", the saved page, the offer of an unsaved page that
    // a recovery copy kept (or the copy left beside the page this start
    // moved), the focus in ref. False, after an error box naming the file,
    // when the store cannot be opened, or when the run ended while the
    // recovery question waited: the window must then not be shown. storePath
    // is the page file itself, with no seed.
    bool StartUp(const QString &storePath);
    bool StartUp(const PageLocation &where);

    // The window's own page; for tests and benchmarks, its store and dialog too.
    const PageState &page() const override { return m_page; }
    const PageStore &store() const { return m_store; }
    const RecoveryKeeper &recovery() const { return m_recovery; }
    MismatchDialog *mismatchDialog() const { return &const_cast<Form1 *>(this)->dialog(); }
    const PageHistory &history() const { return m_history; }
    // The journal window, nullptr until «Journal de la partie» first opens it.
    JournalWindow *journalWindow() const { return m_season.journal(); }
    // The window of the puzzles played before, nullptr until «Parties
    // précédentes» first opens it.
    ArchiveWindow *archiveWindow() const { return m_season.archive(); }

    // Reads the page file's journal and puzzles played before, once: after the window's first
    // frame, or at once when an action or a recovery copy needs it sooner. Rows it cannot read are
    // told in one box.
    void loadJournal();

    // The session's requests reach the window: the copy kept at a checkpoint
    // or before a logout, the logout's question, its cancelling, the end.
    void followSession(SessionClient &session);

    // An action of a window beside this one, through run.
    void act(QWidget *window, QStringView step, const Command &command) override;

public Q_SLOTS:
    // A signal or the platform's Quit: no question, nothing saved; the store
    // is closed, which writes nothing, an unsaved page goes to its recovery
    // copy, and the run ends.
    void endUnasked();
    // The session's final word: the same, but for a page the master chose to
    // lose at the logout's question, whose copy goes too.
    void endSession();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private Q_SLOTS:
    void initialise();
    void save();
    void copy();
    void generate();
    void quit();
    void clearProposal();
    void clearPage();
    void showVersion();
    void undo();
    void redo();
    void markProposedWord();
    void showJournal();
    // Alt+J: the journal window shown, the focus in its next player's field.
    void nameNextTurn();
    void showArchive();
    void changeBareme();

private:
    // The controls of the layout table, then what only some of them have.
    void createControls();
    // The control made for a row of the layout table, or the menu item made
    // for a row of the menu table, as the type it must be: a row whose kind
    // makes another type ends the program, in every build.
    template <typename Control> Control *control(std::size_t row) const;
    QAction *menuItem(std::size_t row) const;
    void setControlProperties();
    // A screen reader names each control after the label over it.
    void nameControls();
    void createMenus();
    void createConnections();

    // action with the sentence of what result's command did to the page.
    ActionResult saying(CommandResult result, ActionResult action = {},
                        QStringView step = {}) const;
    // The one way every action reaches the page: runs command, records its
    // step under the name step (none for an empty name, or when nothing
    // changed; typed: an edit typed in that field), shows its refusal and
    // the page.
    void run(QStringView step, const std::function<ActionResult()> &command,
             TextField typed = nullptr, std::optional<TextChange> change = std::nullopt);
    // The page may have changed: the end of every action.
    void pageChanged();
    // The focus leaves field: its run of typing ends, and ref or propal is
    // normalised as a step of its own.
    void leaveField(const QWidget *field);
    // An edit typed in field's box reaches the page: its text, and what the edit changed.
    void typedIn(TextField field, const QString &text, const TextChange &change);
    // An undo (undoing) or a redo: the dialog closed, the focus in the field
    // it changed, with the cursor where its change ends.
    ActionResult restored(bool undoing);

    void showPage();
    void showLabel(QLabel *label, const QString &text);
    void endProgram(QuitDecision decision);
    // Before a button's command: each text box changed since it was last
    // left (typed in, or written by a screen reader or a dictation tool
    // with the focus elsewhere) and the one that still has the focus are
    // left as a click on the button leaves them.
    void leaveFocusedField(QWidget *button);
    // The mismatch dialog, made on first use.
    MismatchDialog &dialog();
    // The main window's keys that the journal window lends: they do there what they do here.
    QList<SeasonWindows::LentKey> lentKeys();
    // The focus in propal, this window active; selected: its whole text selected.
    void focusProposal(bool selected);

    PageState m_page;
    LastCheck m_lastCheck;
    PageHistory m_history{m_page, m_lastCheck};
    PageStore m_store;
    RecoveryKeeper m_recovery{m_page};
    std::unique_ptr<MismatchDialog> m_dialog;
    SeasonWindows m_season{
        *this, this,
        [this] {
            return QList<QAction *>{m_historyItems->undo(), m_historyItems->redo()};
        },
        [this] { return lentKeys(); }, [this] { focusProposal(true); }};
    bool m_journalLoaded = false;
    QtUserInterface m_ui;
    std::function<void()> m_endProgram;
    Announcer *m_announcer = new Announcer(this);
    bool m_ended = false;         // the run is over: no question, no normalisation
    bool m_pastedOnPress = false; // the right click pasted: no context menu for it
    bool m_movingFocus = false;   // an action moves the focus: no leaving of a field
    bool m_askingLogout = false;  // the logout's question is open

    std::vector<QWidget *> m_controls;  // in the layout table's order
    std::vector<QAction *> m_menuItems; // in the menu table's order; a menu's own action
    QPlainTextEdit *m_ref = nullptr;
    QPlainTextEdit *m_soluce = nullptr;
    QTextEdit *m_propal = nullptr;
    QPlainTextEdit *m_lettres = nullptr;
    QLabel *m_lettresRestantes = nullptr;
    QLabel *m_lettresTrouvees = nullptr;
    // Ctrl+Z and the redo keys belong to the page's history, not the box's.
    HistoryItems *m_historyItems = nullptr;

    // The text boxes, each bound to its field of the page; an edit typed in
    // one is a step of the history, joined to the typing before it.
    TextBinding m_text{[this](TextField field, const QString &text, const TextChange &change) {
        typedIn(field, text, change);
    }};
};

} // namespace brelu
