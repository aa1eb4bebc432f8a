#pragma once

#include "commands/shellcommands.h"
#include "model/pagestate.h"
#include "qtuserinterface.h"
#include "store/pagestore.h"

#include <QMainWindow>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QPlainTextEdit;
class QSessionManager;
class QTextDocument;
class QTextEdit;

namespace brelu {

class MismatchDialog;

// Form1: the whole page in one fixed-size window. It owns the page and keeps
// each control identical to the field of the same name; every rule is the
// commands' business.
class Form1 : public QMainWindow
{
    Q_OBJECT

public:
    // endProgram ends the run at once; the program leaves its event loop, a
    // test counts the call.
    explicit Form1(std::function<void()> endProgram);
    ~Form1() override;

    // Before the window is first shown: shared state, caption, store, place,
    // lettres_trouvées "0", the saved page, the focus in ref. False, after an
    // error box naming the file, when the store cannot be opened: the window
    // must then not be shown.
    bool StartUp(const QString &storePath);

    // For tests and benchmarks only: the window's own page, store and dialog.
    const PageState &page() const { return m_page; }
    const PageStore &store() const { return m_store; }
    MismatchDialog *mismatchDialog() const { return &const_cast<Form1 *>(this)->dialog(); }

public Q_SLOTS:
    // A signal or the session's end: no question, nothing saved; the store is
    // closed, which writes nothing, and the run ends.
    void endUnasked();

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
    void markProposedWord();
    // Before a logout: the close's question where the session manager lets
    // the program ask; No cancels the logout.
    void commitData(QSessionManager &manager);

private:
    // What a text control shows, as the page last wrote or read it.
    struct TextView
    {
        QWidget *control = nullptr;
        QTextDocument *document = nullptr;
        QString page; // the page's text the control was last written with or read into
        QString raw;  // the document's raw text at that moment
    };

    // The controls of the layout table, then what only some of them have.
    void createControls();
    // The members for the controls the page is written into and read from.
    void findControls(const QWidget *client);
    void setControlProperties();
    // A screen reader names each control after the label over it.
    void nameControls(const QWidget *client);
    void createMenus();
    void createConnections();

    void showPage();
    void showText(TextView &view, const QString &text);
    void showLabel(QLabel *label, const QString &text);
    // The control's text as the page holds it, or nothing when it did not change.
    std::optional<QString> editedText(TextView &view);
    void endProgram(QuitDecision decision);
    // The mismatch dialog, made on first use.
    MismatchDialog &dialog();

    PageState m_page;
    SharedState m_shared;
    PageStore m_store;
    std::unique_ptr<MismatchDialog> m_dialog;
    QtUserInterface m_ui;
    std::function<void()> m_endProgram;
    bool m_writing = false;       // a control is being written from the page
    bool m_ended = false;         // the run is over: no question, no normalisation
    bool m_pastedOnPress = false; // the right click pasted: no context menu for it
    bool m_propalMarked = false;  // a word of propal is coloured

    QPlainTextEdit *m_ref = nullptr;
    QPlainTextEdit *m_soluce = nullptr;
    QTextEdit *m_propal = nullptr;
    QPlainTextEdit *m_lettres = nullptr;
    QLabel *m_lettresRestantes = nullptr;
    QLabel *m_lettresTrouvees = nullptr;

    TextView m_refView;
    TextView m_soluceView;
    TextView m_propalView;
    TextView m_lettresView;
};

// The text of a control as the page holds it: each paragraph or line break
// (U+2029, U+2028) as CR LF, no-break spaces kept.
QString PageTextOf(const QTextDocument &document);

} // namespace brelu
