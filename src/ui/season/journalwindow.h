#pragma once

#include "journalmodel.h"
#include "model/bareme.h"
#include "seasonwindow.h"

#include <QStringList>

#include <functional>
#include <memory>

class QKeySequence;
class QLabel;
class QLineEdit;
class QPushButton;
class QStringListModel;
class QTableView;

namespace brelu {

class PageActions;

// «Journal de la partie»: a window of its own beside Form1, never modal. It
// shows the turns (a QTableView on JournalModel, newest last and in view), a
// field naming the next turn's player that offers the names already used,
// the players' tally and the winner (one Tab stop, heard whole), and
// «Copier le bilan». It changes nothing itself: each action goes to the
// window's commands through the functions it is given, and the page comes
// back through refresh(). A Joueur cell edited is heard as such, then the
// name the turn took.
class JournalWindow : public SeasonWindow
{
    Q_OBJECT

public:
    struct Actions
    {
        JournalModel::Rename rename;                   // a Joueur cell edited
        std::function<void(const QString &)> nameNext; // the next player's field left
        std::function<void()> copySummary;             // «Copier le bilan»
    };

    // The tally counts points with bareme, which outlives the window, as
    // journal does.
    JournalWindow(const JournalState &journal, const Bareme &bareme, Actions actions,
                  QWidget *parent);
    ~JournalWindow() override;

    // The journal may have changed: the table, the field, the names offered,
    // the tally and the winner follow it.
    void refresh();

    QTableView *table() const { return m_table; }
    JournalModel *model() const { return m_model; }

    // The focus in the next player's field, its text selected for a paste.
    void focusNextPlayer();
    // A key of the main window that does here what it does there: action,
    // once a name typed in the next player's field and not yet entered has
    // gone to the journal.
    void addKey(const QKeySequence &key, std::function<void()> action);

Q_SIGNALS:
    // Return in the next player's field, the name entered.
    void nextPlayerEntered();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closing() override;
    void showEvent(QShowEvent *event) override;

private:
    void showTally();
    void fitColumns();
    void rename(qsizetype row, const QString &name);
    void commitNextPlayer();
    // The first place, beside the main window, or the place kept from the
    // last run brought onto the screen.
    void place();

    const JournalState &m_journal;
    const Bareme &m_bareme;
    Actions m_actions;
    JournalModel *m_model = nullptr;
    QTableView *m_table = nullptr;
    QLineEdit *m_nextPlayer = nullptr;
    QStringListModel *m_names = nullptr;
    QStringList m_used; // every name offered since the window was made
    QLabel *m_tally = nullptr;
    QPushButton *m_copy = nullptr;
    quint64 m_shown = ~quint64(0); // the journal's revision the window last showed
    Bareme m_shownBareme;          // and the barème it counted with
};

// The journal window of actions' page, each of its actions a command through actions.
std::unique_ptr<JournalWindow> MakeJournalWindow(PageActions &actions, QWidget *parent);

} // namespace brelu
