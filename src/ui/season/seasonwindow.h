#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QStringView>

class QAbstractItemModel;
class QLabel;
class QPushButton;
class QTableView;

namespace brelu {

class Announcer;

// A window of the season beside Form1 (the journal, the puzzles played
// before), for the keyboard and a screen reader alike: a dialog that never
// blocks, heard as a dialog named by its title. Escape, «Fermer» and the
// close box all close it through done(), and the focus goes back to the
// control that had it before the window took it. Its tables are one Tab stop
// each, and the focus reaching one says its current row.
class SeasonWindow : public QDialog
{
    Q_OBJECT

public:
    SeasonWindow(QStringView title, QWidget *parent);
    ~SeasonWindow() override;

    // Says sentence once, wherever the focus stands; "" says nothing.
    void say(const QString &sentence);

    // Closes the window, however asked, then gives the focus back.
    void done(int result) override;

protected:
    // Runs each time the window closes, while it still shows.
    virtual void closing() {}

    // Which row of a table is current until the master moves: a list's
    // first, or a journal's last, its newest turn or the one that ended it.
    enum class CurrentRow { First, Last };
    // A table of model named name, one Tab stop, its rows whole, its cells
    // elided: its current row is heard when the focus reaches it, and only
    // then. The current cell is in currentColumn, the one that F2 edits.
    QTableView *makeTable(QAbstractItemModel *model, const QString &name,
                          CurrentRow currentRow = CurrentRow::First, int currentColumn = 0);
    // A caption above control that names it to a screen reader; the "&" of
    // text marks the mnemonic that gives control the focus.
    static QLabel *captionOf(QStringView text, QWidget *control);
    // A button that Return in another control never presses.
    static QPushButton *makeButton(QStringView caption, const QString &name);
    // Sets column of table as wide as the widest of texts or its header.
    static void fitColumn(QTableView *table, int column, const QStringList &texts);
    // The texts that column shows in rows first to end (excluded), each once.
    static QStringList columnTexts(const QTableView *table, int column, int first, int end);

private:
    void focusMoved(QWidget *old, QWidget *now);
    void sayCurrentRow(QTableView *table, int lastRowHeard);
    bool isMine(const QWidget *widget) const;

    QPointer<QWidget> m_returnTo; // the control outside that had the focus last
    QList<QTableView *> m_tables;
    Announcer *m_announcer;
};

} // namespace brelu
