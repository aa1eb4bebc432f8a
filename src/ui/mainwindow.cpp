#include "mainwindow.h"

#include "baremedialog.h"
#include "brelu/version.h"
#include "commands/opencommand.h"
#include "commands/pagecommands.h"
#include "controls.h"
#include "desktop/firstframe.h"
#include "desktop/sessionclient.h"
#include "fonts.h"
#include "layout.h"
#include "lineitemaccessible.h"
#include "menukeys.h"
#include "messagebox.h"
#include "mismatchdialog.h"
#include "textboxes.h"

#include <QAccessible>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTextEdit>

using namespace Qt::StringLiterals;

// Outside the namespace, as Q_INIT_RESOURCE requires: the pictures live in a static library.
static void initResources()
{
    Q_INIT_RESOURCE(brelu);
}

namespace brelu {

Form1::Form1(std::function<void()> endProgram)
    : QMainWindow(nullptr, WindowFlags), m_ui(this, [this] { return &dialog(); }),
      m_endProgram(std::move(endProgram))
{
    initResources();
    setObjectName(u"Form1"_s);
    setWindowTitle(WindowCaption.toString());
    // What the first frame does not show: Qt's own texts, the icon (the desktop
    // shows the entry's until then), the picture under Frame1 and the mismatch
    // dialog.
    afterFirstFrame(this, [this] {
        LoadQtTexts();
        setWindowIcon(programIcon());
        static_cast<ClientArea *>(centralWidget())->loadPicture();
        dialog().finishLook();
        // The journal is no part of the first frame either.
        if (!m_ended && m_store.isOpen())
            loadJournal();
    });
    setFont(sansFont(WindowPointSize));

    createControls();
    createMenus();
    createConnections();
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

Form1::~Form1()
{
    // Destroying the controls moves the focus; that is no leaving of a field.
    m_ended = true;
}

void Form1::createControls()
{
    auto *client = new ClientArea;
    setCentralWidget(client);
    // Qt's focus chain follows the order of creation, which is the table's.
    for (const ControlPlace &place : MainWindowControls) {
        QWidget *control = makeControl(client, place);
        control->setObjectName(place.name.toString());
        m_controls.push_back(control);
    }
    m_ref = control<QPlainTextEdit>(controlIndex(u"ref"));
    m_soluce = control<QPlainTextEdit>(controlIndex(u"soluce"));
    m_propal = control<QTextEdit>(controlIndex(u"propal"));
    m_lettres = control<QPlainTextEdit>(controlIndex(u"lettres"));
    m_lettresRestantes = control<QLabel>(controlIndex(u"lettres_restantes"));
    m_lettresTrouvees = control<QLabel>(controlIndex(u"lettres_trouvées"));
    setControlProperties();
    nameControls();
}

template <typename Control> Control *Form1::control(std::size_t row) const
{
    auto *made = qobject_cast<Control *>(m_controls.at(row));
    if (!made)
        qFatal("Form1: the control %s is no %s",
               qUtf8Printable(MainWindowControls[row].name.toString()),
               Control::staticMetaObject.className());
    return made;
}

QAction *Form1::menuItem(std::size_t row) const
{
    if (MainWindowMenus[row].opensMenu)
        qFatal("Form1: %s is a menu, not an item",
               qUtf8Printable(MainWindowMenus[row].name.toString()));
    return m_menuItems.at(row);
}

void Form1::setControlProperties()
{
    m_ref->setFrameShape(QFrame::NoFrame);
    m_ref->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_soluce->setReadOnly(true);
    m_soluce->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_soluce->setFocusPolicy(Qt::StrongFocus);
    m_soluce->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_lettres->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_propal->setAcceptRichText(false);
    // The word marked after a mismatch stays selected while the focus is
    // elsewhere; its red must show through the selection then.
    QPalette marked = m_propal->palette();
    marked.setColor(QPalette::Inactive, QPalette::Highlight, QColor(255, 228, 228));
    marked.setColor(QPalette::Inactive, QPalette::HighlightedText, Red);
    m_propal->setPalette(marked);
}

void Form1::nameControls()
{
    for (const CaptionPair &pair : MainWindowCaptions) {
        auto *caption = control<QLabel>(pair.caption);
        QWidget *named = m_controls.at(pair.control);
        caption->setBuddy(named);
        if (pair.description.isEmpty())
            named->setAccessibleName(QString(caption->text()).remove(u'&'));
        else
            named->setAccessibleDescription(pair.description.toString());
    }
}

void Form1::createMenus()
{
    // The window's 18-point font is for its own drawing; the menus keep the desktop's.
    // The menus open as windows of their own, which take no font from the bar.
    const QFont menuFont = desktopFont();
    menuBar()->setFont(menuFont);
    QMenu *menu = nullptr;
    for (const MenuEntry &entry : MainWindowMenus) {
        if (entry.opensMenu) {
            menu = menuBar()->addMenu(entry.caption.toString());
            menu->setObjectName(entry.name.toString());
            menu->setFont(menuFont);
            m_menuItems.push_back(menu->menuAction());
        } else {
            QAction *item = menu->addAction(entry.caption.toString());
            item->setObjectName(entry.name.toString());
            if (entry.drawsLine) {
                item->setProperty(DrawsLine, true);
                skipLineItems(menu);
            }
            m_menuItems.push_back(item);
        }
    }
    static const bool lineItemsHeard = [] {
        QAccessible::installFactory(lineItemAccessible);
        return true;
    }();
    Q_UNUSED(lineItemsHeard);

    // F10 opens the first menu, as on other desktops' windows.
    auto *f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(f10, &QShortcut::activated, this, [this] { openFirstMenu(menuBar()); });
    // The next turn's player one key away, in the journal window opened for it.
    auto *nextTurn = new QShortcut(QKeySequence(Qt::ALT | NextTurnKey), this);
    connect(nextTurn, &QShortcut::activated, this, &Form1::nameNextTurn);
    menuItem(menuIndex(u"menu_journal"))->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_J));
    menuItem(menuIndex(u"menu_archive"))->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
    m_historyItems = new HistoryItems(menuItem(menuIndex(u"menu_undo")),
                                      menuItem(menuIndex(u"menu_redo")), m_history.stack(), this);
}

void Form1::createConnections()
{
    // Each button and menu item, by its row in the layout or the menu table,
    // and the command it runs.
    enum class Source { Button, MenuItem };
    const struct
    {
        Source source;
        std::size_t row;
        void (Form1::*command)();
    } commands[] = {
        {Source::Button, controlIndex(u"init"), &Form1::initialise},
        {Source::Button, controlIndex(u"record"), &Form1::save},
        {Source::Button, controlIndex(u"bt_copier"), &Form1::copy},
        {Source::Button, controlIndex(u"Générer"), &Form1::generate},
        {Source::Button, controlIndex(u"quit"), &Form1::quit},
        {Source::Button, controlIndex(u"Command1"), &Form1::clearProposal},
        {Source::MenuItem, menuIndex(u"menu_delete"), &Form1::clearPage},
        {Source::MenuItem, menuIndex(u"menu_quit"), &Form1::quit},
        {Source::MenuItem, menuIndex(u"mnu_version"), &Form1::showVersion},
        {Source::MenuItem, menuIndex(u"menu_undo"), &Form1::undo},
        {Source::MenuItem, menuIndex(u"menu_redo"), &Form1::redo},
        {Source::MenuItem, menuIndex(u"menu_journal"), &Form1::showJournal},
        {Source::MenuItem, menuIndex(u"menu_archive"), &Form1::showArchive},
        {Source::MenuItem, menuIndex(u"menu_bareme"), &Form1::changeBareme},
    };
    for (const auto &entry : commands) {
        if (entry.source == Source::MenuItem) {
            connect(menuItem(entry.row), &QAction::triggered, this, entry.command);
            continue;
        }
        // However the button is pressed (the mouse, a key, its mnemonic, a
        // screen reader's action), its command reads the page as a click leaves it.
        auto *pressed = control<QPushButton>(entry.row);
        connect(pressed, &QPushButton::clicked, this, [this, pressed, command = entry.command] {
            leaveFocusedField(pressed);
            (this->*command)();
        });
    }

    // One history, the page's: the boxes keep none of their own, and their
    // context menus undo and redo the page's steps. Typing and pasting reach
    // the page at once; a paste or a drop over the field bound is refused in
    // a box of the window's.
    m_text.bind(m_controls, m_historyItems->undo(), m_historyItems->redo());
    for (QWidget *box : m_text.boxes()) {
        box->installEventFilter(this);
        if (!m_text.isTyped(box))
            continue;
        applyToEdit(box, [this](auto *edit) {
            using Edit = std::remove_pointer_t<decltype(edit)>;
            static_cast<PlainPasteBox<Edit> *>(edit)->setUserInterface(&m_ui);
        });
    }
    m_propal->viewport()->installEventFilter(this);
}

bool Form1::StartUp(const QString &storePath)
{
    return StartUp(PageLocation{storePath, {}, {}});
}

bool Form1::StartUp(const PageLocation &where)
{
    setWindowTitle(windowTitle() + Version.toString());
    m_ui.showRefusal(OpenPageCommand(m_store, where, m_ui));
    if (!m_store.isOpen())
        return false;
    // The client area is fixed, so the outer height is the platform's frame around it.
    move(StartPosition);
    m_page.lettres_trouvées = EmptyCount.toString();
    m_store.LoadPage(m_page);
    m_recovery.setPagePath(m_store.path());
    if (where.movedNow())
        m_recovery.adoptCopyOf(where.seed);
    // A copy is compared with the journal too; without one the journal
    // waits for the first frame.
    if (m_recovery.copyMayExist())
        loadJournal();
    m_recovery.offerCopy(m_page, m_ui);
    // A signal or the session's end while the recovery question waited.
    if (m_ended)
        return false;
    // The focus first: the box that takes it keeps what its cursor is drawn
    // with, and the others let go of theirs (ReleaseCursorBlock).
    m_ref->setFocus();
    showPage();
    return true;
}

MismatchDialog &Form1::dialog()
{
    // Its dozen controls are no part of the window's first frame: the dialog
    // is made once that frame is out, or by the first report if sooner.
    if (!m_dialog) {
        m_dialog = std::make_unique<MismatchDialog>();
        connect(m_dialog.get(), &MismatchDialog::okPressed, this, [this] {
            run({}, [this] {
                markProposedWord();
                return ActionResult();
            });
        });
    }
    return *m_dialog;
}

bool Form1::eventFilter(QObject *watched, QEvent *event)
{
    if (m_ended)
        return QMainWindow::eventFilter(watched, event);

    const bool box = m_text.isTyped(watched);
    if (event->type() == QEvent::KeyPress) {
        // Alt+letter belongs to the mnemonics: one that nothing takes types nothing.
        // Ctrl+Alt is AltGr where the platform reports it so.
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->modifiers().testFlag(Qt::AltModifier) &&
            !key->modifiers().testFlag(Qt::ControlModifier) && !key->text().isEmpty())
            return true;
    } else if (box && event->type() == QEvent::ShortcutOverride &&
               m_historyItems->isHistoryKey(static_cast<QKeyEvent *>(event))) {
        // Left unaccepted, the key goes to the window's Édition items.
        return true;
    } else if (box && event->type() == QEvent::FocusOut && !m_movingFocus) {
        // A menu opening or another window taking over is no leaving of the field.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason &&
            reason != Qt::MenuBarFocusReason)
            leaveField(static_cast<QWidget *>(watched));
    } else if (watched == m_propal->viewport()) {
        if (event->type() == QEvent::MouseButtonPress &&
            static_cast<QMouseEvent *>(event)->button() == Qt::RightButton) {
            run(PasteStep, [&] {
                const RightClick click = RightClickPaste(m_page, m_ui);
                m_pastedOnPress = click.taken;
                return ActionResult(click.refusal);
            });
            if (m_pastedOnPress)
                return true;
        } else if (event->type() == QEvent::ContextMenu && m_pastedOnPress &&
                   static_cast<QContextMenuEvent *>(event)->reason() == QContextMenuEvent::Mouse) {
            m_pastedOnPress = false;
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void Form1::leaveFocusedField(QWidget *button)
{
    // A click has moved the focus already. A mnemonic, a screen reader's
    // action and click() leave it in the field, and so does a click in a
    // window the desktop did not activate.
    if (m_ended)
        return;
    QWidget *field = focusWidget();
    for (QWidget *box : m_text.unsettledBoxes()) {
        if (box != field)
            leaveField(box);
    }
    if (!m_text.isTyped(field))
        return;
    leaveField(field);
    // The focus goes where a click puts it, without a second normalisation.
    m_movingFocus = true;
    button->setFocus(Qt::OtherFocusReason);
    m_movingFocus = false;
}

void Form1::closeEvent(QCloseEvent *event)
{
    if (m_ended) {
        event->accept();
        return;
    }
    const QuitDecision decision = CloseRequest(m_page, m_ui);
    if (decision == QuitDecision::Stay) {
        event->ignore();
        return;
    }
    event->accept();
    endProgram(decision);
}

void Form1::followSession(SessionClient &session)
{
    connect(&session, &SessionClient::checkpointed, this, [this] {
        if (!m_ended)
            m_recovery.syncNow();
    });
    connect(&session, &SessionClient::questionDue, this, [this, &session] {
        if (m_ended) {
            session.answerQuestion(true);
            return;
        }
        m_askingLogout = true;
        const bool goOn = LogoutRequest(m_page, m_ui);
        m_askingLogout = false;
        // Oui to losing the page: its copy goes too, once the session ends.
        // An answer that comes after the logout was called off changes nothing.
        if (session.answerQuestion(goOn) && goOn)
            m_recovery.discardAtSessionEnd();
    });
    connect(&session, &SessionClient::logoutCancelled, this, [this] {
        m_recovery.keepAtSessionEnd();
        if (m_askingLogout)
            m_ui.closeOpenBox();
    });
    connect(&session, &SessionClient::sessionEnded, this, &Form1::endSession);
}

void Form1::endUnasked()
{
    if (m_ended)
        return;
    m_recovery.endRun();
    endProgram(QuitDecision::CloseStoreAndExit);
}

void Form1::endSession()
{
    if (m_ended)
        return;
    m_recovery.endSession();
    endProgram(QuitDecision::CloseStoreAndExit);
}

void Form1::loadJournal()
{
    if (m_journalLoaded)
        return;
    m_journalLoaded = true;
    for (const QString &skipped :
         {m_store.loadJournal(m_page), m_store.loadArchive(m_page), m_store.loadBareme(m_page)}) {
        if (!skipped.isEmpty())
            m_ui.message(skipped, UserInterface::Icon::Warning);
    }
    m_season.follow(m_page);
}

void Form1::run(QStringView step, const std::function<ActionResult()> &command, TextField typed,
                std::optional<TextChange> change)
{
    // No action meets the journal before it is read.
    if (m_store.isOpen())
        loadJournal();
    const PageSnapshot before = step.isEmpty() ? PageSnapshot() : SnapshotOf(m_page, m_lastCheck);
    const ActionResult result = command();
    if (!step.isEmpty())
        m_history.record(step.toString(), before, typed, change);
    else {
        // An action without a step changes no turn and keeps no puzzle.
        m_page.journal.takeEdits();
        m_page.archive.takeEdit();
    }
    m_ui.showRefusal(result.refusal);
    showPage();
    if (result.focus) {
        m_movingFocus = true;
        result.focus->setFocus();
        m_movingFocus = false;
        if (result.cursor >= 0)
            m_text.placeCursor(result.focus, result.cursor);
    }
    if (!result.refusal)
        m_announcer->say(result.said);
    pageChanged();
}

ActionResult Form1::saying(CommandResult result, ActionResult action, QStringView step) const
{
    if (!action.refusal)
        action.said = ResultSentence(result, m_page, step);
    return action;
}

void Form1::pageChanged()
{
    m_season.follow(m_page);
    m_recovery.pageChanged();
}

void Form1::leaveField(const QWidget *field)
{
    m_history.closeTyping();
    m_text.settle(field);
    if (field == m_ref)
        run(TidyingStep, [this] {
            LeaveReference(m_page);
            return ActionResult();
        });
    else if (field == m_propal)
        run(TidyingStep, [this] {
            LeaveProposal(m_page);
            return ActionResult();
        });
}

void Form1::typedIn(TextField field, const QString &text, const TextChange &change)
{
    const auto write = [&] {
        m_page.setField(*field, text);
        return ActionResult();
    };
    run(TypingStep, write, field, change);
}

void Form1::initialise()
{
    run(captionOf(MainWindowControls[controlIndex(u"init")]), [this] {
        // The puzzle it ends, when it had turns, is kept: the sentence says so.
        const qsizetype played = m_page.journal.turns().size();
        ActionResult action = InitialiseCommand(m_page, m_ui);
        if (!action.refusal)
            action.said = ResultSentence(CommandResult::Initialised, m_page, {}, played);
        return action;
    });
}

void Form1::save()
{
    run({}, [this] {
        ActionResult result = SaveCommand(m_page, m_store);
        m_recovery.syncNow();
        return saying(CommandResult::Saved, std::move(result));
    });
}

void Form1::copy()
{
    run({}, [this] {
        CopyCommand(m_page, m_lastCheck, m_ui);
        return saying(CommandResult::Copied);
    });
}

void Form1::generate()
{
    run(captionOf(MainWindowControls[controlIndex(u"Générer")]), [this] {
        return saying(CommandResult::Generated, GenerateCommand(m_page, m_lastCheck, m_ui));
    });
}

void Form1::quit()
{
    QuitOutcome outcome;
    run({}, [&] {
        outcome = QuitCommand(m_page, m_ui);
        return outcome.refusal;
    });
    endProgram(outcome.decision);
}

void Form1::clearProposal()
{
    run(captionOf(MainWindowControls[controlIndex(u"Command1")]), [this] {
        ClearProposalCommand(m_page);
        return saying(CommandResult::ProposalCleared, ActionResult(std::nullopt, m_propal));
    });
}

void Form1::clearPage()
{
    run(captionOf(MainWindowMenus[menuIndex(u"menu_delete")]), [this] {
        ClearPageCommand(m_page);
        return saying(CommandResult::PageCleared, ActionResult(std::nullopt, m_ref));
    });
}

void Form1::showJournal()
{
    run({}, [] { return ActionResult(); }); // the journal read first
    m_season.showJournal();
}

void Form1::nameNextTurn()
{
    showJournal();
    m_season.journal()->focusNextPlayer();
}

QList<SeasonWindows::LentKey> Form1::lentKeys()
{
    // The buttons' mnemonics press them as here. «Effacer texte ci-dessus»
    // leaves the focus in propal, and the master goes with it; so does the
    // mnemonic of the caption that names propal.
    const std::size_t clear = controlIndex(u"Command1");
    QList<SeasonWindows::LentKey> keys;
    for (const std::size_t row :
         {controlIndex(u"Générer"), controlIndex(u"bt_copier"), controlIndex(u"record"), clear}) {
        auto *button = control<QPushButton>(row);
        keys.append({QKeySequence::mnemonic(button->text()), [this, button, row, clear] {
                         button->click();
                         if (row == clear)
                             focusProposal(false);
                     }});
    }
    keys.append({QKeySequence::mnemonic(control<QLabel>(controlIndex(u"Label2"))->text()),
                 [this] { focusProposal(false); }});
    return keys;
}

void Form1::focusProposal(bool selected)
{
    if (m_ended)
        return;
    activateWindow();
    m_propal->setFocus(Qt::ShortcutFocusReason);
    if (selected)
        m_propal->selectAll();
}

void Form1::showArchive()
{
    run({}, [] { return ActionResult(); }); // the puzzles read first
    m_season.showArchive(m_page);
}

void Form1::changeBareme()
{
    // The dialog asks; only an OK that changes a figure makes a step.
    run(BaremeStep, [this] {
        BaremeDialog dialog(m_page.bareme, this);
        if (dialog.exec() != QDialog::Accepted || m_ended || dialog.bareme() == m_page.bareme)
            return ActionResult();
        ChangeBaremeCommand(m_page, dialog.bareme());
        return saying(CommandResult::BaremeChanged);
    });
}

void Form1::act(QWidget *window, QStringView step, const Command &command)
{
    if (m_ended)
        return;
    QWidget *const main = m_ui.setWindow(window);
    run(step, [&] { return command(m_page, m_ui); });
    m_ui.setWindow(main);
}

void Form1::showVersion()
{
    run({}, [this] {
        m_ui.message(VersionMessage(), UserInterface::Icon::None);
        return ActionResult();
    });
}

void Form1::undo()
{
    run({}, [this] { return restored(true); });
}

void Form1::redo()
{
    run({}, [this] { return restored(false); });
}

ActionResult Form1::restored(bool undoing)
{
    const std::optional<PageHistory::Restored> step = m_history.restore(undoing);
    if (!step)
        return ActionResult();
    if (m_dialog)
        m_dialog->close();
    const CommandResult said = undoing ? CommandResult::Undone : CommandResult::Redone;
    if (!step->field) // the counts alone: the focus stays
        return saying(said, ActionResult(), step->name);
    if (step->change)
        m_text.expect(step->field, step->from, *step->change);
    return saying(said, ActionResult(std::nullopt, m_text.boxOf(step->field), step->cursor),
                  step->name);
}

void Form1::markProposedWord()
{
    // The report as it stands now: a later check may have changed ProposedWord.
    const MismatchReport &report = m_lastCheck.report;
    const qsizetype start = report.HighlightStart - 1;
    m_text.markWord(m_propal, start, start + report.ProposedWord.size(), Red);
}

void Form1::showPage()
{
    m_text.show(m_page);
    showLabel(m_lettresRestantes, m_page.lettres_restantes);
    showLabel(m_lettresTrouvees, m_page.lettres_trouvées);
}

void Form1::showLabel(QLabel *label, const QString &text)
{
    if (label->text() != text)
        label->setText(text);
}

void Form1::endProgram(QuitDecision decision)
{
    if (decision == QuitDecision::Stay)
        return;
    // The master chose to end: nothing of the page is kept beyond the file.
    // After endUnasked the copy is already written and this does nothing.
    m_recovery.discard();
    m_store.CloseStore();
    m_ended = true;
    if (m_dialog)
        m_dialog->close();
    m_season.close();
    hide();
    m_endProgram();
}

} // namespace brelu
