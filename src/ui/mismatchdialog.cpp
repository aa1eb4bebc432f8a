#include "mismatchdialog.h"

#include "model/pagestate.h"
#include "twips.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

using namespace Qt::StringLiterals;

namespace brelu {

namespace {
QLabel *addLabel(QWidget *parent, const QString &name, const QString &text, const QFont &font)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setFont(font);
    label->setTextFormat(Qt::PlainText);
    return label;
}
} // namespace

MismatchDialog::MismatchDialog()
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(u"form_message"_s);
    setWindowTitle(u"Brelu"_s);
    setFixedSize(fromTwips(7560), fromTwips(4425));
    setModal(false);

    auto *image = new QLabel(this);
    image->setObjectName(u"Image1"_s);
    image->setGeometry(twipsRect(120, 120, 660, 660));
    image->setScaledContents(true);
    image->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(100, 100));

    const QFont plain = sansFont(12);
    const QFont bold = sansFont(12, true);
    QLabel *intro =
        addLabel(this, u"Label1"_s,
                 u"Les zones Texte trouvé et Proposition sont de tailles différentes."_s, plain);
    shrinkToFit(intro, {width() - fromTwips(480 + 120), fromTwips(300)});
    placeAutoSized(intro, 480, 1080);
    placeAutoSized(addLabel(this, u"label_soluce"_s, u"Texte trouvé ="_s, plain), 600, 1560);
    placeAutoSized(addLabel(this, u"label_propal"_s, u"Texte proposé = "_s, plain), 600, 2040);
    placeAutoSized(addLabel(this, u"label_position"_s, u"Position du mot = "_s, plain), 600, 2520);

    m_foundWord = addLabel(this, u"err_label_soluce"_s, QString(), bold);
    m_foundWord->setGeometry(twipsRect(3120, 1560, 3495, 375));
    m_proposedWord = addLabel(this, u"err_label_propal"_s, QString(), bold);
    m_proposedWord->setGeometry(twipsRect(3120, 2040, 3495, 375));
    m_position = addLabel(this, u"err_label_position"_s, QString(), bold);
    m_position->setGeometry(twipsRect(3120, 2520, 3495, 375));
    for (QLabel *value : {m_foundWord, m_proposedWord, m_position})
        value->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    QLabel *advice =
        addLabel(this, u"Label2"_s,
                 u"Merci de corriger le mot proposé et de resoumettre la vérification."_s, bold);
    advice->setGeometry(twipsRect(840, 3360, 4455, 735));
    advice->setWordWrap(true);
    advice->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    shrinkToFit(advice, advice->size());

    auto *ok = new QPushButton(u"OK"_s, this);
    ok->setObjectName(u"bt_non"_s);
    ok->setFont(sansFont(9.75, true));
    ok->setGeometry(twipsRect(5880, 3720, 1095, 375));
    ok->setDefault(true);
    ok->setAutoDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] {
        close();
        Q_EMIT okPressed();
    });
}

void MismatchDialog::showReport(const MismatchReport &report)
{
    m_foundWord->setText(report.FoundWord);
    m_proposedWord->setText(report.ProposedWord);
    m_position->setText(QString::number(report.WordNumber));
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
    raise();
    activateWindow();
}

} // namespace brelu
