#include "seasonwindow.h"

#include "ui/announcer.h"

#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QStyle>
#include <QTableView>

namespace brelu {

namespace {

// Qt 6.4 tells a screen reader that a cell made current has the focus even
// while its table has not, and the reader follows it away from the master:
// a current cell set while the focus is elsewhere stays silent.
class SeasonTable : public QTableView
{
public:
    using QTableView::QTableView;

protected:
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override
    {
        if (hasFocus())
            QTableView::currentChanged(current, previous);
        else
            QAbstractItemView::currentChanged(current, previous);
    }
};

} // namespace

SeasonWindow::SeasonWindow(QStringView title, QWidget *parent)
    : QDialog(parent), m_announcer(new Announcer(this))
{
    setWindowTitle(title.toString());
    setModal(false);
    connect(qApp, &QApplication::focusChanged, this, &SeasonWindow::focusMoved);
}

SeasonWindow::~SeasonWindow()
{
    // QDialog's destructor hides the window, which moves the focus: by then
    // this is a QDialog no more, and its slot must not be called.
    disconnect(qApp, &QApplication::focusChanged, this, &SeasonWindow::focusMoved);
}

void SeasonWindow::say(const QString &sentence)
{
    m_announcer->say(sentence);
}

void SeasonWindow::done(int result)
{
    if (isVisible())
        closing();
    QDialog::done(result);
    if (!m_returnTo || !m_returnTo->isVisible())
        return;
    m_returnTo->window()->activateWindow();
    m_returnTo->setFocus(Qt::OtherFocusReason);
}

QTableView *SeasonWindow::makeTable(QAbstractItemModel *model, const QString &name,
                                    CurrentRow currentRow, int currentColumn)
{
    QTableView *table = new SeasonTable;
    table->setObjectName(name);
    table->setModel(model);
    table->setTabKeyNavigation(false);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setWordWrap(false);
    table->setTextElideMode(Qt::ElideRight);
    table->verticalHeader()->hide();
    // Rows of one height: a long season opens without measuring each row.
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->horizontalHeader()->setStretchLastSection(false);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    m_tables.append(table);
    // A table with rows always has a current cell, so that the focus
    // arriving sets none: Qt would tell that cell focused before the table.
    // The last row stays current as rows come after it, unless the focus is
    // there: a row moving under it would be heard.
    const auto keepCurrent = [table, currentRow, currentColumn](int inserted) {
        const int rows = table->model()->rowCount();
        const QModelIndex current = table->currentIndex();
        const int row = currentRow == CurrentRow::Last ? rows - 1 : 0;
        const bool follow =
            currentRow == CurrentRow::Last && current.row() == inserted - 1 && !table->hasFocus();
        if (rows > 0 && (!current.isValid() || follow))
            table->selectionModel()->setCurrentIndex(table->model()->index(row, currentColumn),
                                                     QItemSelectionModel::NoUpdate);
    };
    connect(table->model(), &QAbstractItemModel::modelReset, table,
            [keepCurrent] { keepCurrent(-1); });
    connect(table->model(), &QAbstractItemModel::rowsInserted, table,
            [keepCurrent](const QModelIndex &, int first) { keepCurrent(first); });
    keepCurrent(-1);
    return table;
}

QLabel *SeasonWindow::captionOf(QStringView text, QWidget *control)
{
    auto *caption = new QLabel(text.toString());
    caption->setBuddy(control);
    return caption;
}

QPushButton *SeasonWindow::makeButton(QStringView caption, const QString &name)
{
    auto *button = new QPushButton(caption.toString());
    button->setObjectName(name);
    // In a dialog a button is pressed by Return anywhere once it has had the
    // focus: Return in a table or a field would delete or copy unasked.
    button->setAutoDefault(false);
    return button;
}

void SeasonWindow::fitColumn(QTableView *table, int column, const QStringList &texts)
{
    const QFontMetrics metrics(table->font());
    // Qt's item views leave a focus frame's margin and a pixel each side of
    // the text, and the grid one more.
    const int margin =
        2 * (table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1) +
        (table->showGrid() ? 1 : 0);
    int widest = table->horizontalHeader()->sectionSizeHint(column);
    for (const QString &text : texts)
        widest = std::max(widest, metrics.horizontalAdvance(text) + margin);
    if (table->horizontalHeader()->sectionSize(column) != widest)
        table->horizontalHeader()->resizeSection(column, widest);
}

QStringList SeasonWindow::columnTexts(const QTableView *table, int column, int first, int end)
{
    QSet<QString> texts;
    const QAbstractItemModel *model = table->model();
    for (int row = std::max(first, 0); row < end; ++row)
        texts.insert(model->index(row, column).data().toString());
    return texts.values();
}

bool SeasonWindow::isMine(const QWidget *widget) const
{
    // This window and the boxes and dialogs it opens.
    for (const QWidget *window = widget->window(); window;
         window = window->parentWidget() ? window->parentWidget()->window() : nullptr) {
        if (window == this)
            return true;
    }
    return false;
}

void SeasonWindow::focusMoved(QWidget *old, QWidget *now)
{
    if (!now || !isMine(now))
        return;
    if (old && !isMine(old))
        m_returnTo = old;
    auto *table = qobject_cast<QTableView *>(now);
    // A cell's editor handing the focus back is no arrival: its commit is heard.
    if (!table || !m_tables.contains(table) || (old && table->isAncestorOf(old)))
        return;
    const auto *cameFrom = qobject_cast<const QAbstractItemView *>(old);
    const int lastRowHeard = cameFrom ? cameFrom->currentIndex().row() : -1;
    // After Qt has told the table itself focused, so that the row is heard last.
    QMetaObject::invokeMethod(
        this,
        [this, table = QPointer<QTableView>(table), lastRowHeard] {
            sayCurrentRow(table, lastRowHeard);
        },
        Qt::QueuedConnection);
}

void SeasonWindow::sayCurrentRow(QTableView *table, int lastRowHeard)
{
    if (!table || !table->hasFocus() || table->model()->rowCount() == 0 || !QAccessible::isActive())
        return;
    QAccessibleInterface *view = QAccessible::queryAccessibleInterface(table);
    QAccessibleTableInterface *cells = view ? view->tableInterface() : nullptr;
    if (!cells)
        return;
    const QModelIndex current = table->currentIndex();
    QAccessibleInterface *cell = cells->cellAt(current.row(), current.column());
    if (!cell)
        return;
    // A focused cell: a screen reader reads its row.
    QAccessibleEvent focused(table, QAccessible::Focus);
    focused.setChild(view->indexOfChild(cell));
    QAccessible::updateAccessibility(&focused);
    // Unless the cell it read last, in another table, had the same row
    // number: Orca then reads the cell alone, as a move along the row. The
    // row is said in its place.
    if (current.row() != lastRowHeard)
        return;
    QStringList texts;
    for (int column = 0; column < table->model()->columnCount(); ++column) {
        const QString text = current.siblingAtColumn(column).data().toString();
        if (!text.isEmpty())
            texts << text;
    }
    say(texts.join(u", "));
}

} // namespace brelu
