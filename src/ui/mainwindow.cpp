#include "mainwindow.h"

#include "commands/pagecommands.h"
#include "layout.h"
#include "mismatchdialog.h"
#include "textboxes.h"
#include "twips.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSessionManager>
#include <QTextEdit>

using namespace Qt::StringLiterals;

// Outside the namespace, as Q_INIT_RESOURCE requires: the pictures live in a static library.
static void initResources()
{
    Q_INIT_RESOURCE(brelu);
}

namespace brelu {

namespace {

// The desktop's inactive-title colour stands behind the window, its frame and
// its labels; Qt has no role for it, so the classic one is taken, with the
// classic black text on it: a dark desktop's light text would be unreadable
// there (12.9:1 for black, 1.4:1 for Adwaita-Dark's).
constexpr QColor InactiveTitle{191, 205, 219};
constexpr QColor CaptionText{0, 0, 0};
// The counts and the word marked after a mismatch.
constexpr QColor Red{255, 0, 0};

// The client area: its colour, and the 16 x 16 picture at its top-left corner.
class ClientArea : public QWidget
{
public:
    ClientArea() : m_picture(u":/icons/background.png"_s)
    {
        QPalette palette;
        palette.setColor(QPalette::Window, InactiveTitle);
        palette.setColor(QPalette::WindowText, CaptionText);
        setPalette(palette);
        setAutoFillBackground(true);
        setFixedSize(ClientSize);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.drawPixmap(0, 0, m_picture);
    }

private:
    QPixmap m_picture;
};

// A caption sized to its text, shrunk where the sans font would run it past its room.
QWidget *makeLabel(QWidget *parent, const ControlPlace &place)
{
    auto *label = new QLabel(place.caption.toString(), parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(fontOf(place));
    shrinkToFit(label, placeOf(place).size());
    placeAutoSized(label, place.left, place.top);
    return label;
}

template <typename Edit> QWidget *makeTextBox(QWidget *parent, const ControlPlace &place)
{
    auto *edit = new Edit(parent);
    edit->setGeometry(placeOf(place));
    edit->setFont(fontOf(place));
    edit->setTabChangesFocus(true);
    return edit;
}

QWidget *makeButton(QWidget *parent, const ControlPlace &place)
{
    auto *button = new QPushButton(place.caption.toString(), parent);
    button->setGeometry(placeOf(place));
    button->setFont(fontOf(place));
    button->setAutoDefault(true); // Enter presses the focused button, as Space does
    shrinkToFit(button);
    return button;
}

// Three digits, all that a 500-character page can count, fit the box at 12
// points or more in each sans face; a longer stored value shrinks down to 9
// points, then is cut with an ellipsis.
constexpr qreal CountMinPointSize = 9;

QWidget *makeCount(QWidget *parent, const ControlPlace &place)
{
    auto *count = new FittedLabel(place.caption.toString(), parent, CountMinPointSize);
    count->setGeometry(placeOf(place));
    count->setFont(fontOf(place));
    count->setAlignment(Qt::AlignRight | Qt::AlignTop);
    // Opaque like the other labels, so it stands in front of its caption's tail.
    count->setAutoFillBackground(true);
    QPalette palette = count->palette();
    palette.setColor(QPalette::WindowText, Red);
    count->setPalette(palette);
    return count;
}

// A borderless frame in the window's colour.
QWidget *makeFrame(QWidget *parent, const ControlPlace &place)
{
    auto *frame = new QFrame(parent);
    frame->setGeometry(placeOf(place));
    frame->setFrameShape(QFrame::NoFrame);
    frame->setAutoFillBackground(true);
    return frame;
}

QWidget *makeControl(QWidget *parent, const ControlPlace &place)
{
    switch (place.kind) {
    case ControlKind::Label:
        return makeLabel(parent, place);
    case ControlKind::Count:
        return makeCount(parent, place);
    case ControlKind::TextBox:
        return makeTextBox<TextBox>(parent, place);
    case ControlKind::RichTextBox:
        return makeTextBox<RichTextBox>(parent, place);
    case ControlKind::Button:
        return makeButton(parent, place);
    case ControlKind::Frame:
        return makeFrame(parent, place);
    }
    Q_UNREACHABLE();
    return nullptr;
}

// The control of that name among parent's own children.
template <typename Control> Control *childNamed(const QWidget *parent, const QString &name)
{
    auto *child = parent->findChild<Control *>(name, Qt::FindDirectChildrenOnly);
    Q_ASSERT(child);
    return child;
}

// A screen reader names the control after the label that names it on screen.
void labelFor(QLabel *label, QWidget *control)
{
    label->setBuddy(control);
    control->setAccessibleName(label->text());
}

// A count is heard by its number, which each command changes, and described by
// its caption: a fixed name would hide the number.
void captionFor(QLabel *caption, QLabel *count)
{
    caption->setBuddy(count);
    count->setAccessibleDescription(caption->text());
}

} // namespace

QString PageTextOf(const QTextDocument &document)
{
    QString text = document.toRawText();
    text.replace(QChar::ParagraphSeparator, u"\r\n"_s);
    text.replace(QChar::LineSeparator, u"\r\n"_s);
    return text;
}

Form1::Form1(std::function<void()> endProgram)
    : QMainWindow(nullptr, WindowFlags), m_dialog(std::make_unique<MismatchDialog>()),
      m_ui(this, m_dialog.get()), m_endProgram(std::move(endProgram))
{
    initResources();
    setObjectName(u"Form1"_s);
    setWindowTitle(WindowCaption.toString());
    // 48 pixels serve a title bar and a task bar; the desktop takes its large
    // icons from hicolor. The 256-pixel picture would cost each start-up its
    // decoding and a quarter of a megabyte sent to the display.
    setWindowIcon(QIcon(u":/icons/brelu-48.png"_s));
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
    for (const ControlPlace &place : MainWindowControls)
        makeControl(client, place)->setObjectName(place.name.toString());
    findControls(client);
    // A paste or a drop over the field bound is refused in a box of the window's.
    for (QPlainTextEdit *box : {m_ref, m_lettres})
        static_cast<TextBox *>(box)->setUserInterface(&m_ui);
    static_cast<RichTextBox *>(m_propal)->setUserInterface(&m_ui);
    setControlProperties();
    nameControls(client);

    const auto viewOf = [](auto *box) {
        return TextView{box, box->document(), {}, box->document()->toRawText()};
    };
    m_refView = viewOf(m_ref);
    m_soluceView = viewOf(m_soluce);
    m_propalView = viewOf(m_propal);
    m_lettresView = viewOf(m_lettres);
}

void Form1::findControls(const QWidget *client)
{
    m_ref = childNamed<QPlainTextEdit>(client, u"ref"_s);
    m_soluce = childNamed<QPlainTextEdit>(client, u"soluce"_s);
    m_propal = childNamed<QTextEdit>(client, u"propal"_s);
    m_lettres = childNamed<QPlainTextEdit>(client, u"lettres"_s);
    m_lettresRestantes = childNamed<QLabel>(client, u"lettres_restantes"_s);
    m_lettresTrouvees = childNamed<QLabel>(client, u"lettres_trouvées"_s);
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

void Form1::nameControls(const QWidget *client)
{
    labelFor(childNamed<QLabel>(client, u"Label1"_s), m_ref);
    labelFor(childNamed<QLabel>(client, u"Label3"_s), m_soluce);
    labelFor(childNamed<QLabel>(client, u"Label2"_s), m_propal);
    labelFor(childNamed<QLabel>(client, u"Label6"_s), m_lettres);
    captionFor(childNamed<QLabel>(client, u"Label4"_s), m_lettresRestantes);
    captionFor(childNamed<QLabel>(client, u"Label5"_s), m_lettresTrouvees);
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
        } else {
            menu->addAction(entry.caption.toString())->setObjectName(entry.name.toString());
        }
    }
}

void Form1::createConnections()
{
    const auto button = [this](const QString &name) {
        return childNamed<QPushButton>(centralWidget(), name);
    };
    connect(button(u"init"_s), &QPushButton::clicked, this, &Form1::initialise);
    connect(button(u"record"_s), &QPushButton::clicked, this, &Form1::save);
    connect(button(u"bt_copier"_s), &QPushButton::clicked, this, &Form1::copy);
    connect(button(u"Générer"_s), &QPushButton::clicked, this, &Form1::generate);
    connect(button(u"quit"_s), &QPushButton::clicked, this, &Form1::quit);
    connect(button(u"Command1"_s), &QPushButton::clicked, this, &Form1::clearProposal);
    const auto menuItem = [this](const QString &name) { return findChild<QAction *>(name); };
    connect(menuItem(u"menu_delete"_s), &QAction::triggered, this, &Form1::clearPage);
    connect(menuItem(u"menu_quit"_s), &QAction::triggered, this, &Form1::quit);
    connect(menuItem(u"mnu_version"_s), &QAction::triggered, this, &Form1::showVersion);
    connect(m_dialog.get(), &MismatchDialog::okPressed, this, &Form1::markProposedWord);

    // Typing and pasting reach the page at once; only propal notifies (record_tag).
    connect(m_ref, &QPlainTextEdit::textChanged, this, [this] {
        if (auto text = editedText(m_refView))
            m_page.ref = *text;
    });
    connect(m_lettres, &QPlainTextEdit::textChanged, this, [this] {
        if (auto text = editedText(m_lettresView))
            m_page.lettres = *text;
    });
    connect(m_propal, &QTextEdit::textChanged, this, [this] {
        if (auto text = editedText(m_propalView))
            m_page.setPropal(*text);
    });

    connect(qGuiApp, &QGuiApplication::commitDataRequest, this, &Form1::commitData);

    m_ref->installEventFilter(this);
    m_propal->installEventFilter(this);
    m_propal->viewport()->installEventFilter(this);
}

bool Form1::StartUp(const QString &storePath)
{
    InitSharedState(m_shared);
    setWindowTitle(windowTitle() + m_shared.VersionText);
    if (const QString error = m_store.OpenStore(storePath); !error.isEmpty()) {
        m_ui.message(error, UserInterface::Icon::Error);
        return false;
    }
    // The client area is fixed, so the outer height is the platform's frame around it.
    move(StartPosition);
    m_page.lettres_trouvées = u"0"_s;
    m_store.LoadPage(m_page);
    showPage();
    m_ref->setFocus();
    return true;
}

bool Form1::eventFilter(QObject *watched, QEvent *event)
{
    if (m_ended)
        return QMainWindow::eventFilter(watched, event);

    if (event->type() == QEvent::FocusOut && (watched == m_ref || watched == m_propal)) {
        // A menu opening or another window taking over is no leaving of the field.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason &&
            reason != Qt::MenuBarFocusReason) {
            if (watched == m_ref)
                LeaveReference(m_page);
            else
                LeaveProposal(m_page);
            showPage();
        }
    } else if (watched == m_propal->viewport()) {
        if (event->type() == QEvent::MouseButtonPress) {
            const auto button = static_cast<QMouseEvent *>(event)->button();
            const RightClick click = RightClickPaste(m_page, m_ui, button);
            m_pastedOnPress = click.taken;
            if (m_pastedOnPress) {
                showPage();
                m_ui.showRefusal(click.refusal);
                return true;
            }
        } else if (event->type() == QEvent::ContextMenu && m_pastedOnPress &&
                   static_cast<QContextMenuEvent *>(event)->reason() == QContextMenuEvent::Mouse) {
            m_pastedOnPress = false;
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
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

void Form1::commitData(QSessionManager &manager)
{
    if (m_ended)
        return;
    const bool goOn =
        LogoutRequest(m_page, m_ui, [&manager] { return manager.allowsInteraction(); });
    manager.release();
    // The logout goes on without ending the run here: the session's end
    // follows (endUnasked), and a logout another program cancels keeps the page.
    if (!goOn)
        manager.cancel();
}

void Form1::endUnasked()
{
    if (!m_ended)
        endProgram(QuitDecision::CloseStoreAndExit);
}

void Form1::initialise()
{
    m_ui.showRefusal(InitialiseCommand(m_page, m_shared));
    showPage();
}

void Form1::save()
{
    m_ui.showRefusal(SaveCommand(m_page, m_store));
    showPage();
}

void Form1::copy()
{
    CopyCommand(m_page, m_ui);
}

void Form1::generate()
{
    m_ui.showRefusal(GenerateCommand(m_page, m_shared, m_ui));
    showPage();
}

void Form1::quit()
{
    const QuitOutcome outcome = QuitCommand(m_page, m_ui);
    m_ui.showRefusal(outcome.refusal);
    endProgram(outcome.decision);
}

void Form1::clearProposal()
{
    ClearProposalCommand(m_page);
    showPage();
    m_propal->setFocus();
}

void Form1::clearPage()
{
    ClearPageCommand(m_page);
    showPage();
    m_ref->setFocus();
}

void Form1::showVersion()
{
    m_ui.message(VersionMessage(m_shared), UserInterface::Icon::None);
}

void Form1::markProposedWord()
{
    // The report as it stands now: a later check may have changed ProposedWord.
    const MismatchReport &report = m_shared.lastReport;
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
    showText(m_refView, m_page.ref);
    showText(m_soluceView, m_page.soluce);
    showText(m_propalView, m_page.propal());
    showText(m_lettresView, m_page.lettres);
    showLabel(m_lettresRestantes, m_page.lettres_restantes);
    showLabel(m_lettresTrouvees, m_page.lettres_trouvées);
}

void Form1::showText(TextView &view, const QString &text)
{
    if (text == view.page)
        return;
    m_writing = true;
    PrepareWrapMode(view.control, text);
    PlaceBeforeShow(static_cast<QAbstractScrollArea *>(view.control));
    auto *rich = qobject_cast<QTextEdit *>(view.control);
    auto *plain = qobject_cast<QPlainTextEdit *>(view.control);
    // Only the changed stretch is rewritten: a normalisation that changes one
    // letter of a long text lays out one paragraph again, not all of them.
    // The control is then left as setPlainText would leave it.
    if (!(rich && m_propalMarked) &&
        ShowChangedStretch(*view.document, view.page, text, /*onlyIfSmall=*/!rich)) {
        view.document->clearUndoRedoStacks();
        if (rich) {
            rich->setTextCursor(QTextCursor(view.document));
            rich->setCurrentCharFormat(QTextCharFormat());
        } else {
            plain->setTextCursor(QTextCursor(view.document));
        }
    } else if (rich) {
        // setPlainText gives the new text the cursor's format: a word marked
        // red would colour the whole proposal.
        rich->setTextCursor(QTextCursor(view.document));
        rich->setCurrentCharFormat(QTextCharFormat());
        rich->setPlainText(text);
        m_propalMarked = false;
    } else {
        plain->setPlainText(text);
    }
    FitWrapMode(view.control, text);
    m_writing = false;
    view.page = text;
    view.raw = view.document->toRawText();
}

void Form1::showLabel(QLabel *label, const QString &text)
{
    if (label->text() != text)
        label->setText(text);
}

std::optional<QString> Form1::editedText(TextView &view)
{
    if (m_writing)
        return std::nullopt;
    QString raw = view.document->toRawText();
    // A colour or a selection changes no text.
    if (raw == view.raw)
        return std::nullopt;
    view.raw = std::move(raw);
    view.page = PageTextOf(*view.document);
    FitWrapMode(view.control, view.page);
    return view.page;
}

void Form1::endProgram(QuitDecision decision)
{
    if (decision == QuitDecision::Stay)
        return;
    if (decision == QuitDecision::CloseStoreAndExit)
        m_store.CloseStore();
    m_ended = true;
    m_dialog->close();
    hide();
    m_endProgram();
}

} // namespace brelu
