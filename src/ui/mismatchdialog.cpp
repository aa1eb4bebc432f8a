#include "mismatchdialog.h"

#include "fonts.h"
#include "model/pagestate.h"
#include "model/texts.h"
#include "twips.h"

#include "lineitemaccessible.h"

#include <QAccessible>
#include <QApplication>
#include <QFontMetricsF>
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
// The property of a value that holds its caption, heard with it, and the
// caption's that holds that value.
constexpr char CaptionOfValue[] = "breluCaption";
constexpr char HeardInValue[] = "breluHeardInValue";

// A caption heard in its value's name, «Texte trouvé = ****», and so not on
// its own: a screen reader reads the dialog's labels that label nothing, and
// a value or caption alone is too short for it to read. The caption labels
// its value for it (Qt's buddy would label the value back, and silence it).
QAccessibleInterface *captionAccessible(const QString &, QObject *object)
{
    auto *caption = qobject_cast<QLabel *>(object);
    if (caption && caption->property(HeardInValue).value<QWidget *>())
        return new WidgetHeardAs(
            caption, QAccessible::StaticText, [caption] { return caption->text(); },
            caption->property(HeardInValue).value<QWidget *>());
    return nullptr;
}

// A value, heard with its caption as one label: «Texte proposé = vide» for
// an empty one (the proposal ran out of words). The name first, and only
// when it changes: the text then fires no change of its own, and each
// change is told once.
void showValue(QLabel *value, const QString &text)
{
    const QString shown = text.isEmpty() ? texts::SaidEmpty.toString() : text;
    const QString name = value->property(CaptionOfValue).toString() + u' ' + shown;
    if (value->accessibleName() != name)
        value->setAccessibleName(name);
    value->setText(text);
}
} // namespace

MismatchDialog::MismatchDialog()
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    static const bool captionsHeardInValues = [] {
        QAccessible::installFactory(captionAccessible);
        return true;
    }();
    Q_UNUSED(captionsHeardInValues);
    setObjectName(u"form_message"_s);
    setWindowTitle(u"Brelu"_s);
    setFixedSize(fromTwips(7560), fromTwips(4425));
    setModal(false);

    m_image = new QLabel(this);
    m_image->setObjectName(u"Image1"_s);
    m_image->setGeometry(twipsRect(120, 120, 660, 660));
    m_image->setScaledContents(true);

    // The texts wait for the first report (setTexts): made hidden, a label
    // that takes its text tells a screen reader of the change.
    const QFont plain = sansFont(12);
    const QFont bold = sansFont(12, true);
    m_intro = addLabel(this, u"Label1"_s, QString(), plain);
    // A value of any length: a word may be the whole proposal.
    const auto addValue = [this, &plain, &bold](const QString &captionName, const QString &name) {
        auto *value = new FittedLabel(QString(), this);
        value->setObjectName(name);
        value->setFont(bold);
        value->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        QLabel *caption = addLabel(this, captionName, QString(), plain);
        caption->setProperty(HeardInValue, QVariant::fromValue<QWidget *>(value));
        return Row{caption, value};
    };
    m_rows[0] = addValue(u"label_soluce"_s, u"err_label_soluce"_s);
    m_rows[1] = addValue(u"label_propal"_s, u"err_label_propal"_s);
    m_rows[2] = addValue(u"label_position"_s, u"err_label_position"_s);

    m_advice = addLabel(this, u"Label2"_s, QString(), bold);
    m_advice->setGeometry(twipsRect(840, 3360, 4455, 735));
    m_advice->setWordWrap(true);
    m_advice->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto *ok = m_ok = new QPushButton(this);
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

// The warning picture and the bold font: an icon theme and a font to load,
// which wait until the main window's first frame is out (or the first
// report, if that comes sooner). The dialog is made with the window at
// start-up and may never open.
void MismatchDialog::finishLook()
{
    if (m_lookFinished)
        return;
    m_lookFinished = true;
    m_image->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(100, 100));
    QFontMetricsF(m_advice->font()).height();
}

// The dialog's texts, fitted to the desktop's font, once, before the first
// report shows them.
void MismatchDialog::setTexts()
{
    if (!m_ok->text().isEmpty())
        return;
    m_intro->setText(u"Les zones Texte trouvé et Proposition sont de tailles différentes."_s);
    shrinkToFit(m_intro, {width() - fromTwips(480 + 120), fromTwips(300)});
    placeAutoSized(m_intro, 480, 1080);
    // The three fixed captions end as the form gives them: no space after
    // the first sign, one after the others.
    const struct
    {
        QString caption;
        int top;
    } rows[] = {{u"Texte trouvé ="_s, 1560},
                {u"Texte proposé = "_s, 2040},
                {u"Position du mot = "_s, 2520}};
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        const auto &[caption, value] = m_rows[i];
        caption->setText(rows[i].caption);
        shrinkToFit(caption, {fromTwips(3120 - 600), fromTwips(300)});
        placeAutoSized(caption, 600, rows[i].top);
        value->setGeometry(twipsRect(3120, rows[i].top, 3495, 375));
        value->setProperty(CaptionOfValue, rows[i].caption.trimmed());
    }
    m_advice->setText(u"Merci de corriger le mot proposé et de resoumettre la vérification."_s);
    shrinkToFit(m_advice, m_advice->size());
    m_ok->setText(u"&OK"_s);
    shrinkToFit(m_ok);
}

void MismatchDialog::showReport(const MismatchReport &report)
{
    // The desktop's colours, as they are now, except that a dark desktop dims
    // an inactive window's text below readable (Adwaita-Dark: 3.9:1): the
    // texts keep their active colour.
    QPalette palette = QApplication::palette(this);
    palette.setColor(QPalette::Inactive, QPalette::WindowText,
                     palette.color(QPalette::Active, QPalette::WindowText));
    setPalette(palette);

    finishLook();
    setTexts();
    showValue(m_rows[0].value, report.FoundWord);
    showValue(m_rows[1].value, report.ProposedWord);
    showValue(m_rows[2].value, QString::number(report.WordNumber));
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
    raise();
    activateWindow();
}

} // namespace brelu
