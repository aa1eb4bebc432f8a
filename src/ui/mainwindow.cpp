#include "mainwindow.h"

#include "season/archivewindow.h"
#include "brelu/version.h"
#include "commands/opencommand.h"
#include "commands/pagecommands.h"
#include "controls.h"
#include "desktop/firstframe.h"
#include "fonts.h"
#include "season/journalwindow.h"
#include "layout.h"
#include "lineitemaccessible.h"
#include "menukeys.h"
#include "messagebox.h"
#include "mismatchdialog.h"
#include "pagetext.h"
#include "desktop/sessionclient.h"
#include "textboxes.h"

#include <QAccessible>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QGuiApplication>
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

namespace {

// Each text field and the row of MainWindowControls of the box that shows
// it, named after it, in the table's order: a text field without a text box
// of its name does not compile.
struct TextBoxRow
{
    TextField field;
    std::size_t row;
};

constexpr auto TextBoxRows = []() consteval
{
    std::array<TextBoxRow, PageTextFieldCount> rows{};
    std::size_t i = 0;
    for (const PageFields::Field &field : PageFieldTable) {
        if (field.kind != PageFields::Kind::Text)
            continue;
        const std::size_t row = rowNamed(MainWindowControls, field.name);
        const ControlKind kind = MainWindowControls[row].kind;
        if (kind != ControlKind::TextBox && kind != ControlKind::RichTextBox)
            throw "a text field's control is no text box";
        rows[i++] = {&field, row};
    }
    return rows;
}
();

} // namespace

QIcon programIcon()
{
    // Up to 64 pixels serve a title bar, a task bar and a window switcher; the
    // desktop takes its large icons from hicolor. The 256-pixel picture would
    // cost each start-up its decoding and a quarter of a megabyte sent to the
    // display.
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64})
        icon.addFile(u":/icons/brelu-%1.png"_s.arg(size), QSize(size, size));
    return icon;
}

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
    for (std::size_t i = 0; i < m_views.size(); ++i) {
        QWidget *box = m_controls.at(TextBoxRows[i].row);
        QTextDocument *document = applyToEdit(box, [](auto *edit) { return edit->document(); });
        TextView &view = m_views[i];
        view.field = TextBoxRows[i].field;
        view.control = box;
        view.document = document;
    }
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
    // One history, the page's: the boxes keep none of their own, and their
    // context menus undo and redo the page's steps. A paste or a drop over
    // the field bound is refused in a box of the window's.
    for (TextView &view : m_views) {
        applyToEdit(view.control, [this, &view](auto *edit) {
            edit->setUndoRedoEnabled(false);
            view.typed = !edit->isReadOnly();
            if (view.typed) {
                using Edit = std::remove_pointer_t<decltype(edit)>;
                static_cast<PlainPasteBox<Edit> *>(edit)->setUserInterface(&m_ui);
                edit->setContextMenuPolicy(Qt::CustomContextMenu);
            }
        });
    }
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
    m_undo = menuItem(menuIndex(u"menu_undo"));
    m_redo = menuItem(menuIndex(u"menu_redo"));
    m_undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    menuItem(menuIndex(u"menu_journal"))->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_J));
    menuItem(menuIndex(u"menu_archive"))->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
    m_redo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    updateHistoryItems();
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
    connect(&m_history.stack(), &QUndoStack::indexChanged, this, &Form1::updateHistoryItems);

    // Typing and pasting reach the page at once.
    for (TextView &view : m_views) {
        view.control->installEventFilter(this);
        if (!view.typed)
            continue;
        applyToEdit(view.control, [this, &view](auto *edit) {
            using Edit = std::remove_pointer_t<decltype(edit)>;
            connect(view.document, &QTextDocument::contentsChange, this,
                    [this, &view](int position, int removed, int added) {
                        documentEdited(view, position, removed, added);
                    });
            connect(edit, &Edit::textChanged, this, [this, &view] { typedIn(view); });
            connect(edit, &QWidget::customContextMenuRequested, this,
                    [this, edit](const QPoint &place) { showTextMenu(edit, place); });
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

    const bool box = isTypedBox(watched);
    if (event->type() == QEvent::KeyPress) {
        // Alt+letter belongs to the mnemonics: one that nothing takes types nothing.
        // Ctrl+Alt is AltGr where the platform reports it so.
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->modifiers().testFlag(Qt::AltModifier) &&
            !key->modifiers().testFlag(Qt::ControlModifier) && !key->text().isEmpty())
            return true;
    } else if (box && event->type() == QEvent::ShortcutOverride &&
               isHistoryKey(static_cast<QKeyEvent *>(event))) {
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
    for (TextView &view : m_views) {
        if (view.unsettled && view.control != field)
            leaveField(view.control);
    }
    if (!isTypedBox(field))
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
    for (const QString &skipped : {m_store.loadJournal(m_page), m_store.loadArchive(m_page)}) {
        if (!skipped.isEmpty())
            m_ui.message(skipped, UserInterface::Icon::Warning);
    }
    if (m_journal)
        m_journal->refresh();
    showArchiveWindow();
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
    }
    for (TextView &view : m_views) {
        if (result.cursor >= 0 && view.control == result.focus) {
            QTextCursor cursor(view.document);
            cursor.setPosition(int(view.exact ? DocumentPosition(*view.document, result.cursor)
                                              : DocumentPosition(view.page, result.cursor)));
            applyToEdit(view.control, [&cursor](auto *edit) { edit->setTextCursor(cursor); });
        }
    }
    if (!result.refusal)
        m_announcer->say(result.said);
    pageChanged();
}

Form1::ActionResult Form1::saying(CommandResult result, ActionResult action, QStringView step) const
{
    if (!action.refusal)
        action.said = ResultSentence(result, m_page, step);
    return action;
}

void Form1::pageChanged()
{
    if (m_journal)
        m_journal->refresh();
    showArchiveWindow();
    m_recovery.pageChanged();
}

void Form1::leaveField(const QWidget *field)
{
    m_history.closeTyping();
    for (TextView &view : m_views) {
        if (view.control == field)
            view.unsettled = false;
    }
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

void Form1::typedIn(TextView &view)
{
    if (m_writing || !view.edit)
        return;
    const TextChange change = *std::exchange(view.edit, std::nullopt);
    FitWrapMode(view.control, WrapModeFor(view.longRuns), view.page.size());
    const auto write = [&] {
        m_page.setField(*view.field, view.page);
        return ActionResult();
    };
    run(TypingStep, write, view.field, change);
    view.unsettled = true;
}

void Form1::documentEdited(TextView &view, int position, int removed, int added)
{
    if (m_writing)
        return;
    const QTextDocument &document = *view.document;
    // A change that reaches the end counts the document's closing break too.
    const int end = document.characterCount() - 1;
    if (const int over = position + added - end; over > 0) {
        added -= over;
        removed -= over;
    }
    const QString &shown = view.page;
    QString text;
    TextChange change;
    bool read = false;
    if (view.exact && position >= 0 && removed >= 0 && added >= 0) {
        // Only the stretch Qt names is read: the page text before and after
        // it stays, its page indexes found through the document's blocks.
        const qsizetype at = PageIndex(document, position);
        const qsizetype kept = PageLength(document) - PageIndex(document, position + added);
        QTextCursor cursor(view.document);
        cursor.setPosition(position);
        cursor.setPosition(position + added, QTextCursor::KeepAnchor);
        QString stretch = cursor.selectedText();
        if (at + kept <= shown.size() && !stretch.contains(QChar::LineSeparator)) {
            stretch.replace(QChar::ParagraphSeparator, u"\r\n"_s);
            change = {at, shown.size() - at - kept, stretch.size()};
            // A colour or a selection changes no text.
            if (QStringView(shown).sliced(at, change.removed) == stretch)
                return;
            text.reserve(shown.size() - change.removed + change.inserted);
            text.append(QStringView(shown).first(at));
            text.append(stretch);
            text.append(QStringView(shown).last(kept));
            read = true;
        }
    }
    if (!read) {
        // A line separator typed (Shift+Enter), or a text the page holds with
        // breaks of its own: the whole document is read, as the page holds it.
        text = PageTextOf(document);
        if (text == shown)
            return;
        view.exact = !document.toRawText().contains(QChar::LineSeparator);
        const CommonEnds ends = commonEnds(shown, text);
        change = {ends.prefix, shown.size() - ends.prefix - ends.suffix,
                  text.size() - ends.prefix - ends.suffix};
    }
    view.longRuns = LongRunCount(view.longRuns, shown, text, change);
    view.edit = view.edit ? Composed(*view.edit, change) : change;
    view.page = std::move(text);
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
    run({}, [this] {
        if (!m_journal) {
            m_journal = std::make_unique<JournalWindow>(
                m_page.journal,
                JournalWindow::Actions{
                    [this](qsizetype row, const QString &name) { renamePlayer(row, name); },
                    [this](const QString &name) { nameNextPlayer(name); },
                    [this] { copySummary(); }},
                this);
        }
        return ActionResult();
    });
    m_journal->show();
    m_journal->raise();
    m_journal->activateWindow();
}

void Form1::showArchive()
{
    run({}, [this] {
        if (!m_archive) {
            m_archive = std::make_unique<ArchiveWindow>(this);
            m_archive->setClipboard([this](const QString &text) {
                m_ui.setClipboardText(text);
                m_announcer->say(ResultSentence(CommandResult::ScoreboardCopied, m_page));
            });
            // A deletion, or its undo, is no step of the page's history: the
            // window undoes it while it stays open.
            connect(m_archive.get(), &ArchiveWindow::puzzlesChanged, this,
                    [this](const QList<Puzzle> &puzzles) {
                        m_page.archive.set(puzzles);
                        pageChanged();
                    });
        }
        m_archive->setArchive(m_page.archive.puzzles(), m_page.journal.turns());
        return ActionResult();
    });
    m_archive->show();
    m_archive->raise();
    m_archive->activateWindow();
}

void Form1::showArchiveWindow()
{
    if (m_archive && m_archive->isVisible())
        m_archive->setArchive(m_page.archive.puzzles(), m_page.journal.turns());
}

void Form1::renamePlayer(qsizetype row, const QString &name)
{
    run(NamingStep, [&] {
        NamePlayerCommand(m_page, row, name);
        return ActionResult();
    });
}

void Form1::nameNextPlayer(const QString &name)
{
    if (m_ended)
        return;
    run(NamingStep, [&] {
        NameNextPlayerCommand(m_page, name);
        return ActionResult();
    });
}

void Form1::copySummary()
{
    run({}, [this] {
        CopySummaryCommand(m_page, m_ui);
        return saying(CommandResult::SummaryCopied);
    });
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
    run({}, [this] { return restored(&PageHistory::undo, CommandResult::Undone); });
}

void Form1::redo()
{
    run({}, [this] { return restored(&PageHistory::redo, CommandResult::Redone); });
}

Form1::ActionResult Form1::restored(std::optional<TextField> (PageHistory::*step)(),
                                    CommandResult said)
{
    const PageSnapshot before = SnapshotOf(m_page, m_lastCheck);
    const QUndoStack &stack = m_history.stack();
    const QString name = said == CommandResult::Undone ? stack.undoText() : stack.redoText();
    const std::optional<TextField> field = (m_history.*step)();
    if (!field)
        return ActionResult();
    if (m_dialog)
        m_dialog->close();
    if (!*field) // the counts alone: the focus stays
        return saying(said, ActionResult(), name);
    const PageSnapshot after = SnapshotOf(m_page, m_lastCheck);
    const QString &from = TextOf(before, *field);
    const QString &to = TextOf(after, *field);
    const std::optional<TextChange> change = m_history.lastChange();
    if (!change)
        return saying(said, ActionResult(std::nullopt, controlOf(*field), ChangeEnd(from, to)),
                      name);
    m_knownChange = KnownChange{*field, from, *change};
    return saying(said, ActionResult(std::nullopt, controlOf(*field), ChangeEnd(from, to, *change)),
                  name);
}

QWidget *Form1::controlOf(TextField field) const
{
    for (const TextView &view : m_views) {
        if (view.field == field)
            return view.control;
    }
    return nullptr;
}

bool Form1::isTypedBox(const QObject *watched) const
{
    for (const TextView &view : m_views) {
        if (view.control == watched)
            return view.typed;
    }
    return false;
}

bool Form1::isHistoryKey(const QKeyEvent *event) const
{
    const QKeySequence key(event->keyCombination());
    return m_undo->shortcuts().contains(key) || m_redo->shortcuts().contains(key);
}

void Form1::showTextMenu(QAbstractScrollArea *box, const QPoint &place)
{
    const std::unique_ptr<QMenu> menu(
        applyToEdit(box, [](auto *edit) { return edit->createStandardContextMenu(); }));
    // The box's own items would undo a history it does not keep.
    for (QAction *item : menu->actions()) {
        const QString name = item->objectName();
        if (name == u"edit-undo" || name == u"edit-redo") {
            menu->insertAction(item, name == u"edit-undo" ? m_undo : m_redo);
            menu->removeAction(item);
        }
    }
    menu->exec(box->viewport()->mapToGlobal(place));
}

void Form1::updateHistoryItems()
{
    const QUndoStack &stack = m_history.stack();
    // The caption as the menu table gives it, mnemonic mark included.
    const auto caption = [](std::size_t item, const QString &step) {
        const QString shown = MainWindowMenus[item].caption.toString();
        return step.isEmpty() ? shown : shown + u' ' + step;
    };
    m_undo->setText(caption(menuIndex(u"menu_undo"), stack.undoText()));
    m_undo->setEnabled(stack.canUndo());
    m_redo->setText(caption(menuIndex(u"menu_redo"), stack.redoText()));
    m_redo->setEnabled(stack.canRedo());
}

void Form1::markProposedWord()
{
    // The report as it stands now: a later check may have changed ProposedWord.
    const MismatchReport &report = m_lastCheck.report;
    const QString &text = m_page.propal();
    const int start = report.HighlightStart - 1;
    const int end = start + int(report.ProposedWord.size());
    const int last = m_propal->document()->characterCount() - 1;
    QTextCursor cursor(m_propal->document());
    cursor.setPosition(std::clamp(int(DocumentPosition(text, start)), 0, last));
    cursor.setPosition(std::clamp(int(DocumentPosition(text, end)), 0, last),
                       QTextCursor::KeepAnchor);
    if (cursor.hasSelection()) {
        m_propalMarked = true;
        QTextCharFormat red;
        red.setForeground(Red);
        cursor.mergeCharFormat(red);
    }
    m_propal->setTextCursor(cursor);
}

void Form1::showPage()
{
    // The rich-text box last: it keeps what its cursor needs until the window
    // shows, and the other boxes are laid out while only the focused one's is
    // kept.
    for (const bool rich : {false, true}) {
        for (TextView &view : m_views) {
            if (bool(qobject_cast<QTextEdit *>(view.control)) == rich)
                showText(view, m_page.field(*view.field));
        }
    }
    m_knownChange.reset();
    showLabel(m_lettresRestantes, m_page.lettres_restantes);
    showLabel(m_lettresTrouvees, m_page.lettres_trouvées);
}

void Form1::showText(TextView &view, const QString &text)
{
    if (text.isSharedWith(view.page) || text == view.page)
        return;
    // Where the shown text and text differ: around the change that an undo or
    // a redo names, else found by comparing them.
    const bool known = m_knownChange && m_knownChange->field == view.field &&
                       m_knownChange->from.isSharedWith(view.page);
    const CommonEnds ends =
        StretchEnds(view.page, known ? commonEnds(view.page, text, m_knownChange->change)
                                     : commonEnds(view.page, text));
    const TextChange change{ends.prefix, view.page.size() - ends.prefix - ends.suffix,
                            text.size() - ends.prefix - ends.suffix};
    const qsizetype longRuns = LongRunCount(view.longRuns, view.page, text, change);
    const QTextOption::WrapMode mode = WrapModeFor(longRuns);
    m_writing = true;
    PrepareWrapMode(view.control, mode, text.size());
    PlaceBeforeShow(static_cast<QAbstractScrollArea *>(view.control));
    auto *rich = qobject_cast<QTextEdit *>(view.control);
    // The cursor to the start, with the default format: setPlainText gives
    // the new text the cursor's format, and a word marked red would colour
    // the whole proposal.
    const auto cursorToStart = [&view, rich] {
        applyToEdit(view.control,
                    [&view](auto *edit) { edit->setTextCursor(QTextCursor(view.document)); });
        if (rich)
            rich->setCurrentCharFormat(QTextCharFormat());
    };
    // Only the changed stretch is rewritten: a normalisation that changes one
    // letter of a long text lays out one paragraph again, not all of them.
    // The control is then left as setPlainText would leave it.
    if (!(rich && m_propalMarked) && ShowChangedStretch(*view.document, view.page, text, ends,
                                                        /*onlyIfSmall=*/!rich, view.exact)) {
        view.exact =
            view.exact && KeepsItsBreaks(QStringView(text).sliced(change.at, change.inserted));
        view.document->clearUndoRedoStacks();
        cursorToStart();
    } else {
        if (rich) {
            cursorToStart();
            m_propalMarked = false;
        }
        applyToEdit(view.control, [&text](auto *edit) { edit->setPlainText(text); });
        view.exact = KeepsItsBreaks(text);
    }
    FitWrapMode(view.control, mode, text.size());
    ReleaseCursorBlock(view.control);
    m_writing = false;
    view.page = text;
    view.longRuns = longRuns;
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
    if (m_journal)
        m_journal->close();
    if (m_archive)
        m_archive->close();
    hide();
    m_endProgram();
}

} // namespace brelu
