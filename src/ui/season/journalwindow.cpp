#include "journalwindow.h"

#include "commands/pagecommands.h"
#include "commands/resultsentence.h"
#include "engine/tally.h"
#include "model/texts.h"
#include "ui/layout.h"
#include "ui/pageactions.h"
#include "ui/usersettings.h"
#include "ui/windowplace.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCompleter>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QSettings>
#include <QStringListModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace brelu {

namespace {

constexpr QStringView GeometryKey = u"journal/geometry";

// The Joueur cell's editor, named after its turn: a screen reader hears
// that a name is being edited, and whose.
class PlayerDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override
    {
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        editor->setAccessibleName(texts::EditingPlayer.arg(
            index.siblingAtColumn(JournalModel::TurnColumn).data().toString()));
        return editor;
    }
};

} // namespace

JournalWindow::JournalWindow(const JournalState &journal, const Bareme &bareme, Actions actions,
                             QWidget *parent)
    : SeasonWindow(texts::JournalTitle, parent), m_journal(journal), m_bareme(bareme),
      m_actions(std::move(actions))
{
    setObjectName(u"journal"_s);

    m_model = new JournalModel(
        journal, [this](qsizetype row, const QString &name) { rename(row, name); }, this);
    // The newest turn current, in its Joueur cell: F2 or a letter names its player.
    m_table = makeTable(m_model, u"journal_tours"_s, CurrentRow::Last, JournalModel::PlayerColumn);
    // Rows of one height and columns sized to a few rows' texts: 100,000
    // turns are never measured, only the rows in view are drawn.
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 6);
    m_table->horizontalHeader()->setSectionResizeMode(JournalModel::ProposalColumn,
                                                      QHeaderView::Stretch);
    m_table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed);
    m_table->setItemDelegateForColumn(JournalModel::PlayerColumn, new PlayerDelegate(m_table));
    QLabel *turns = captionOf(texts::JournalTurns, m_table);

    auto *label = new QLabel(texts::JournalNextPlayer.toString());
    m_nextPlayer = new QLineEdit;
    m_nextPlayer->setObjectName(u"journal_joueur"_s);
    m_nextPlayer->setMaxLength(int(PlayerNameBound) * 2); // trimmed to the bound on its way in
    label->setBuddy(m_nextPlayer);
    m_names = new QStringListModel(this);
    auto *completer = new QCompleter(m_names, this);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setFilterMode(Qt::MatchContains);
    m_nextPlayer->setCompleter(completer);
    connect(m_nextPlayer, &QLineEdit::editingFinished, this, &JournalWindow::commitNextPlayer);

    // A Tab stop of its own, whose whole text is its name to a screen reader.
    m_tally = new QLabel;
    m_tally->setObjectName(u"journal_bilan"_s);
    m_tally->setTextFormat(Qt::PlainText); // a name is shown, never read as markup
    m_tally->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_tally->setFocusPolicy(Qt::StrongFocus);
    m_tally->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    m_copy = makeButton(texts::JournalCopySummary, u"journal_copier_bilan"_s);
    connect(m_copy, &QPushButton::clicked, this, [this] {
        commitNextPlayer();
        if (m_actions.copySummary)
            m_actions.copySummary();
    });

    auto *player = new QHBoxLayout;
    player->addWidget(label);
    player->addWidget(m_nextPlayer, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_tally, 1);
    bottom->addWidget(m_copy, 0, Qt::AlignBottom);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(turns);
    layout->addWidget(m_table, 1);
    layout->addLayout(player);
    layout->addLayout(bottom);
    setTabOrder(m_table, m_nextPlayer);
    setTabOrder(m_nextPlayer, m_tally);
    setTabOrder(m_tally, m_copy);

    place();
    refresh();
    m_nextPlayer->installEventFilter(this);
    connect(m_nextPlayer, &QLineEdit::returnPressed, this, [this] {
        commitNextPlayer();
        // The names offered close with the name entered, as the focus goes.
        m_nextPlayer->completer()->popup()->hide();
        Q_EMIT nextPlayerEntered();
    });
}

JournalWindow::~JournalWindow()
{
    // The window closes as it goes, which takes the focus from the field: a
    // name left in it reaches no action, whose functions are gone by then.
    m_nextPlayer->disconnect(this);
}

void JournalWindow::refresh()
{
    const bool grew = m_model->rowCount() < m_journal.turns().size();
    m_model->refresh();
    if (grew)
        m_table->scrollToBottom();
    // A name typed and not yet entered stays while the field has the focus.
    if ((!m_nextPlayer->hasFocus() || !m_nextPlayer->isModified()) &&
        m_nextPlayer->text() != m_journal.nextPlayer())
        m_nextPlayer->setText(m_journal.nextPlayer());
    // The tally walks every turn: a hidden window makes it when it shows again.
    if ((m_shown == m_journal.revision() && m_shownBareme == m_bareme) || !isVisible())
        return;
    m_shown = m_journal.revision();
    m_shownBareme = m_bareme;
    showTally();
    fitColumns();
}

void JournalWindow::showTally()
{
    const QList<Turn> &turns = m_journal.turns();
    const QList<PlayerTally> tally = Tally(turns, m_bareme);
    QStringList lines{texts::JournalTallyTitle.toString()};
    QStringList names;
    for (const PlayerTally &row : tally) {
        lines << texts::JournalTallyRow.arg(row.player, QString::number(row.points),
                                            QString::number(row.found), QString::number(row.turns));
        names << row.player;
    }
    if (tally.isEmpty())
        lines << texts::JournalNoTally.toString();
    if (const auto won = WinningTurn(turns)) {
        const QString &winner = turns.at(*won).player;
        lines << texts::JournalWinner.arg(winner.isEmpty() ? texts::JournalNobody.toString()
                                                           : winner);
    }
    m_tally->setText(lines.join(u'\n'));
    // The names already used, the next player's among them, best first;
    // then those of the run's puzzles before, as the next player is named
    // afresh for each turn and each puzzle.
    if (!m_journal.nextPlayer().isEmpty() && !names.contains(m_journal.nextPlayer()))
        names << m_journal.nextPlayer();
    for (const QString &name : std::as_const(names)) {
        if (!m_used.contains(name))
            m_used << name;
    }
    for (const QString &name : std::as_const(m_used)) {
        if (!names.contains(name))
            names << name;
    }
    if (m_names->stringList() != names)
        m_names->setStringList(names);
}

void JournalWindow::fitColumns()
{
    const int rows = m_model->rowCount();
    // The first and the last turn say how wide the numbers and the times
    // run: turns are numbered up, a time that is not today's carries its
    // day, and letters counted in a sentence of at most 500 (3 digits) stay
    // narrower than their headers.
    for (const int column : {JournalModel::TurnColumn, JournalModel::TimeColumn,
                             JournalModel::FoundColumn, JournalModel::LeftColumn}) {
        QStringList texts = columnTexts(m_table, column, 0, std::min(rows, 1));
        texts += columnTexts(m_table, column, rows - 1, rows);
        fitColumn(m_table, column, texts);
    }
    // The names used, which the tally lists.
    fitColumn(m_table, JournalModel::PlayerColumn, m_names->stringList());
}

void JournalWindow::rename(qsizetype row, const QString &name)
{
    if (m_actions.rename)
        m_actions.rename(row, name);
    if (row >= m_journal.turns().size())
        return;
    const Turn &turn = m_journal.turns().at(row);
    say(texts::SaidRenamed.arg(QString::number(turn.number), turn.player.isEmpty()
                                                                 ? texts::JournalNobody.toString()
                                                                 : turn.player));
}

void JournalWindow::commitNextPlayer()
{
    if (m_actions.nameNext && PlayerName(m_nextPlayer->text()) != m_journal.nextPlayer())
        m_actions.nameNext(m_nextPlayer->text());
    m_nextPlayer->setModified(false);
}

bool JournalWindow::eventFilter(QObject *watched, QEvent *event)
{
    // A key that one of the window's actions takes (the page's undo and
    // redo, the main window's keys) is the action's, not the field's own
    // undo: the name typed goes to the journal first.
    if (watched == m_nextPlayer && event->type() == QEvent::ShortcutOverride) {
        const QKeySequence key(static_cast<QKeyEvent *>(event)->keyCombination());
        for (const QAction *item : actions()) {
            if (item->isEnabled() && item->shortcuts().contains(key)) {
                commitNextPlayer();
                return true;
            }
        }
    }
    return SeasonWindow::eventFilter(watched, event);
}

void JournalWindow::place()
{
    resize(720, 480);
    const bool kept = restoreGeometry(QSettings(userSettingsFile(), QSettings::IniFormat)
                                          .value(GeometryKey.toString())
                                          .toByteArray());
    const QWidget *owner = parentWidget() ? parentWidget()->window() : nullptr;
    if (!owner)
        return;
    // Until it first shows, the window's frame is its owner's: the same desktop draws both.
    const QRect ownerFrame = owner->frameGeometry();
    const QRect ownerClient = owner->geometry();
    const QMargins frameMargins(
        ownerClient.left() - ownerFrame.left(), ownerClient.top() - ownerFrame.top(),
        ownerFrame.right() - ownerClient.right(), ownerFrame.bottom() - ownerClient.bottom());
    QRect frame = geometry().marginsAdded(frameMargins);
    if (!kept) {
        frame = PlaceBeside(ownerFrame, frame.size(), minimumSizeHint().grownBy(frameMargins),
                            owner->screen()->availableGeometry());
    } else {
        const QScreen *screen = QGuiApplication::screenAt(frame.center());
        frame = OntoScreen(frame, (screen ? screen : owner->screen())->availableGeometry());
    }
    move(frame.topLeft());
    resize(frame.marginsRemoved(frameMargins).size());
}

void JournalWindow::focusNextPlayer()
{
    m_nextPlayer->setFocus(Qt::ShortcutFocusReason);
    m_nextPlayer->selectAll();
}

void JournalWindow::addKey(const QKeySequence &key, std::function<void()> action)
{
    auto *item = new QAction(this);
    item->setShortcut(key);
    connect(item, &QAction::triggered, this, [this, action = std::move(action)] {
        commitNextPlayer();
        action();
    });
    addAction(item);
}

void JournalWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    refresh();
    m_table->scrollToBottom();
}

void JournalWindow::closing()
{
    commitNextPlayer();
    QSettings(userSettingsFile(), QSettings::IniFormat)
        .setValue(GeometryKey.toString(), saveGeometry());
}

std::unique_ptr<JournalWindow> MakeJournalWindow(PageActions &actions, QWidget *parent)
{
    // Each action's boxes stand over the window, made below.
    const auto window = std::make_shared<JournalWindow *>(nullptr);
    const auto name = [&actions, window](std::function<void(PageState &)> command) {
        actions.act(*window, NamingStep, [&command](PageState &page, UserInterface &) {
            command(page);
            return ActionResult();
        });
    };
    auto made = std::make_unique<JournalWindow>(
        actions.page().journal, actions.page().bareme,
        JournalWindow::Actions{
            [name](qsizetype row, const QString &typed) {
                name([&](PageState &page) { NamePlayerCommand(page, row, typed); });
            },
            [name](const QString &typed) {
                name([&](PageState &page) { NameNextPlayerCommand(page, typed); });
            },
            [&actions, window] {
                actions.act(*window, {}, [](PageState &page, UserInterface &ui) {
                    CopySummaryCommand(page, ui);
                    return Saying(ResultSentence(CommandResult::SummaryCopied, page));
                });
            }},
        parent);
    *window = made.get();
    return made;
}

} // namespace brelu
