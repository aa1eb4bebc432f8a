#include "journalwindow.h"

#include "commands/pagecommands.h"
#include "commands/resultsentence.h"
#include "engine/tally.h"
#include "model/texts.h"
#include "ui/layout.h"
#include "ui/pageactions.h"

#include <QCloseEvent>
#include <QCompleter>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QSettings>
#include <QStringListModel>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace brelu {

namespace {
constexpr QStringView GeometryKey = u"journal/geometry";
} // namespace

JournalWindow::JournalWindow(const JournalState &journal, const Bareme &bareme, Actions actions,
                             QWidget *parent)
    : QWidget(parent, Qt::Window), m_journal(journal), m_bareme(bareme),
      m_actions(std::move(actions))
{
    setObjectName(u"journal"_s);
    setWindowTitle(texts::JournalTitle.toString());
    setAttribute(Qt::WA_DeleteOnClose, false);

    m_model = new JournalModel(journal, m_actions.rename, this);
    m_table = new QTableView;
    m_table->setObjectName(u"journal_tours"_s);
    m_table->setModel(m_model);
    // Rows of one height and columns of set widths: 100,000 turns are never
    // measured, only the rows in view are drawn.
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 6);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    m_table->horizontalHeader()->setStretchLastSection(false);
    m_table->horizontalHeader()->setSectionResizeMode(JournalModel::ProposalColumn,
                                                      QHeaderView::Stretch);
    const int digit = m_table->fontMetrics().horizontalAdvance(u'0');
    m_table->setColumnWidth(JournalModel::TurnColumn, digit * 8);
    m_table->setColumnWidth(JournalModel::TimeColumn, digit * 10);
    m_table->setColumnWidth(JournalModel::PlayerColumn, digit * 16);
    m_table->setColumnWidth(JournalModel::FoundColumn, digit * 10);
    m_table->setColumnWidth(JournalModel::LeftColumn, digit * 10);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed);
    m_table->setWordWrap(false);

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

    m_tally = new QLabel;
    m_tally->setObjectName(u"journal_bilan"_s);
    m_tally->setTextFormat(Qt::PlainText); // a name is shown, never read as markup
    m_tally->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_tally->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    m_copy = new QPushButton(texts::JournalCopySummary.toString());
    m_copy->setObjectName(u"journal_copier_bilan"_s);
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
    layout->addWidget(m_table, 1);
    layout->addLayout(player);
    layout->addLayout(bottom);

    resize(720, 480);
    restoreGeometry(QSettings().value(GeometryKey.toString()).toByteArray());
    refresh();
}

JournalWindow::~JournalWindow() = default;

void JournalWindow::refresh()
{
    const bool grew = m_model->rowCount() < m_journal.turns().size();
    m_model->refresh();
    if (grew)
        m_table->scrollToBottom();
    if (!m_nextPlayer->hasFocus() && m_nextPlayer->text() != m_journal.nextPlayer())
        m_nextPlayer->setText(m_journal.nextPlayer());
    // The tally walks every turn: a hidden window makes it when it shows again.
    if ((m_shown == m_journal.revision() && m_shownBareme == m_bareme) || !isVisible())
        return;
    m_shown = m_journal.revision();
    m_shownBareme = m_bareme;
    showTally();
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
    // The names already used, the next player's among them, best first.
    if (!m_journal.nextPlayer().isEmpty() && !names.contains(m_journal.nextPlayer()))
        names << m_journal.nextPlayer();
    if (m_names->stringList() != names)
        m_names->setStringList(names);
}

void JournalWindow::commitNextPlayer()
{
    if (m_actions.nameNext && PlayerName(m_nextPlayer->text()) != m_journal.nextPlayer())
        m_actions.nameNext(m_nextPlayer->text());
}

void JournalWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    refresh();
    m_table->scrollToBottom();
}

void JournalWindow::closeEvent(QCloseEvent *event)
{
    commitNextPlayer();
    QSettings().setValue(GeometryKey.toString(), saveGeometry());
    event->accept();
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
