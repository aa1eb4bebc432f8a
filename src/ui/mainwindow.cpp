#include "mainwindow.h"

#include "commands/pagecommands.h"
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

constexpr QSize ClientSize{fromTwips(15540), fromTwips(9795)};
constexpr int StartLeft = 200, StartTop = 200;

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

// A caption sized to its text, shrunk where the sans font would run it past
// right, the left edge of the next control on its row (twips).
QLabel *makeLabel(QWidget *parent, const QString &name, const QString &text, int left, int top,
                  int right)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setFont(sansFont(12));
    shrinkToFit(label, {fromTwips(right - left), fromTwips(300)});
    placeAutoSized(label, left, top);
    return label;
}

template <typename Edit> Edit *makeTextBox(QWidget *parent, const QString &name, const QRect &place)
{
    auto *edit = new Edit(parent);
    edit->setObjectName(name);
    edit->setGeometry(place);
    edit->setFont(monoFont(14.25));
    edit->setTabChangesFocus(true);
    return edit;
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

QPushButton *makeButton(QWidget *parent, const QString &name, const QString &text,
                        const QRect &place)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setGeometry(place);
    button->setFont(sansFont(12));
    button->setAutoDefault(true); // Enter presses the focused button, as Space does
    shrinkToFit(button);
    return button;
}

// Three digits, all that a 500-character page can count, fit the box at 12
// points or more in each sans face; a longer stored value shrinks down to 9
// points, then is cut with an ellipsis.
constexpr qreal CountMinPointSize = 9;

QLabel *makeCount(QWidget *parent, const QString &name, const QRect &place)
{
    auto *count = new FittedLabel(u"0"_s, parent, CountMinPointSize);
    count->setObjectName(name);
    count->setGeometry(place);
    count->setFont(sansFont(15));
    count->setAlignment(Qt::AlignRight | Qt::AlignTop);
    // Opaque like the other labels, so it stands in front of its caption's tail.
    count->setAutoFillBackground(true);
    QPalette palette = count->palette();
    palette.setColor(QPalette::WindowText, Red);
    count->setPalette(palette);
    return count;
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
    : QMainWindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::MSWindowsFixedSizeDialogHint),
      m_dialog(std::make_unique<MismatchDialog>()), m_ui(this, m_dialog.get()),
      m_endProgram(std::move(endProgram))
{
    initResources();
    setObjectName(u"Form1"_s);
    setWindowTitle(u"VORD - Brelu : Jeux de mots - Version "_s);
    // 48 pixels serve a title bar and a task bar; the desktop takes its large
    // icons from hicolor. The 256-pixel picture would cost each start-up its
    // decoding and a quarter of a megabyte sent to the display.
    setWindowIcon(QIcon(u":/icons/brelu-48.png"_s));
    setFont(sansFont(18));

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

    // Created in tab-index order, which is also the stacking order.
    QLabel *label1 =
        makeLabel(client, u"Label1"_s, u"Texte de référence  (500 car. maxi)"_s, 120, 240, 5280);
    m_ref = makeTextBox<TextBox>(client, u"ref"_s, twipsRect(120, 720, 5000, 6255));
    m_ref->setFrameShape(QFrame::NoFrame);
    m_ref->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    QLabel *label2 = makeLabel(client, u"Label2"_s, u"Texte proposé"_s, 10440, 240, 15540);
    m_soluce = makeTextBox<TextBox>(client, u"soluce"_s, twipsRect(5280, 720, 5000, 6255));
    m_soluce->setReadOnly(true);
    m_soluce->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_soluce->setFocusPolicy(Qt::StrongFocus);
    m_soluce->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QLabel *label3 = makeLabel(client, u"Label3"_s, u"Texte trouvé"_s, 5280, 240, 10440);
    QLabel *label4 = makeLabel(client, u"Label4"_s, u"Lettres restantes"_s, 11520, 8280, 13680);
    m_lettres = makeTextBox<TextBox>(client, u"lettres"_s, twipsRect(120, 7560, 11055, 1575));
    m_lettres->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    m_record = makeButton(client, u"record"_s, u"Enregistrer"_s, twipsRect(2760, 9240, 1575, 375));
    m_generer = makeButton(client, u"Générer"_s, u"Générer"_s, twipsRect(11280, 9240, 1695, 375));
    m_quit = makeButton(client, u"quit"_s, u"Quitter"_s, twipsRect(13440, 9240, 1575, 375));
    m_init = makeButton(client, u"init"_s, u"Initialiser"_s, twipsRect(480, 9240, 1575, 375));

    // A borderless frame over the picture, in the window's colour.
    auto *frame1 = new QFrame(client);
    frame1->setObjectName(u"Frame1"_s);
    frame1->setGeometry(twipsRect(0, 0, 735, 255));
    frame1->setFrameShape(QFrame::NoFrame);
    frame1->setAutoFillBackground(true);

    m_lettresRestantes =
        makeCount(client, u"lettres_restantes"_s, twipsRect(13680, 8250, 495, 375));
    m_clearProposal = makeButton(client, u"Command1"_s, u"Effacer texte ci-dessus"_s,
                                 twipsRect(11760, 7080, 3015, 375));
    QLabel *label5 = makeLabel(client, u"Label5"_s, u"Lettres trouvées"_s, 11520, 7800, 13680);
    m_lettresTrouvees = makeCount(client, u"lettres_trouvées"_s, twipsRect(13680, 7750, 495, 375));
    QLabel *label6 = makeLabel(client, u"Label6"_s, u"Lettres restantes"_s, 120, 7200, 11760);
    m_copier = makeButton(client, u"bt_copier"_s, u"Copier"_s, twipsRect(6120, 9240, 1695, 375));
    m_propal = makeTextBox<RichTextBox>(client, u"propal"_s, twipsRect(10440, 720, 4935, 6255));
    m_propal->setAcceptRichText(false);
    // The word marked after a mismatch stays selected while the focus is
    // elsewhere; its red must show through the selection then.
    QPalette marked = m_propal->palette();
    marked.setColor(QPalette::Inactive, QPalette::Highlight, QColor(255, 228, 228));
    marked.setColor(QPalette::Inactive, QPalette::HighlightedText, Red);
    m_propal->setPalette(marked);

    labelFor(label1, m_ref);
    labelFor(label3, m_soluce);
    labelFor(label2, m_propal);
    labelFor(label6, m_lettres);
    captionFor(label4, m_lettresRestantes);
    captionFor(label5, m_lettresTrouvees);

    setTabOrder(m_ref, m_soluce);
    setTabOrder(m_soluce, m_lettres);
    setTabOrder(m_lettres, m_record);
    setTabOrder(m_record, m_generer);
    setTabOrder(m_generer, m_quit);
    setTabOrder(m_quit, m_init);
    setTabOrder(m_init, m_clearProposal);
    setTabOrder(m_clearProposal, m_copier);
    setTabOrder(m_copier, m_propal);

    m_refView = {m_ref, m_ref->document(), {}, m_ref->document()->toRawText()};
    m_soluceView = {m_soluce, m_soluce->document(), {}, m_soluce->document()->toRawText()};
    m_propalView = {m_propal, m_propal->document(), {}, m_propal->document()->toRawText()};
    m_lettresView = {m_lettres, m_lettres->document(), {}, m_lettres->document()->toRawText()};
}

void Form1::createMenus()
{
    // The window's 18-point font is for its own drawing; the menus keep the desktop's.
    // The menus open as windows of their own, which take no font from the bar.
    const QFont menuFont = desktopFont();
    menuBar()->setFont(menuFont);
    QMenu *fichier = menuBar()->addMenu(u"Fichier"_s);
    fichier->setObjectName(u"menu_Fichier"_s);
    fichier->setFont(menuFont);
    m_menuDelete = fichier->addAction(u"Effacer les données de la page"_s);
    m_menuDelete->setObjectName(u"menu_delete"_s);
    // An ordinary item whose caption draws a line; choosing it does nothing.
    fichier->addAction(u"__________"_s)->setObjectName(u"filler"_s);
    m_menuQuit = fichier->addAction(u"Quitter"_s);
    m_menuQuit->setObjectName(u"menu_quit"_s);

    QMenu *about = menuBar()->addMenu(u"A propos"_s);
    about->setObjectName(u"mnu_about"_s);
    about->setFont(menuFont);
    m_menuVersion = about->addAction(u"Version"_s);
    m_menuVersion->setObjectName(u"mnu_version"_s);
}

void Form1::createConnections()
{
    connect(m_init, &QPushButton::clicked, this, &Form1::initialise);
    connect(m_record, &QPushButton::clicked, this, &Form1::save);
    connect(m_copier, &QPushButton::clicked, this, &Form1::copy);
    connect(m_generer, &QPushButton::clicked, this, &Form1::generate);
    connect(m_quit, &QPushButton::clicked, this, &Form1::quit);
    connect(m_clearProposal, &QPushButton::clicked, this, &Form1::clearProposal);
    connect(m_menuDelete, &QAction::triggered, this, &Form1::clearPage);
    connect(m_menuQuit, &QAction::triggered, this, &Form1::quit);
    connect(m_menuVersion, &QAction::triggered, this, &Form1::showVersion);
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
    move(fromTwips(StartLeft), fromTwips(StartTop));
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
            m_pastedOnPress = RightClickPaste(m_page, m_ui, button);
            if (m_pastedOnPress) {
                showPage();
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
