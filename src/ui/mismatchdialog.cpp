#include "mismatchdialog.h"

#include "fonts.h"
#include "model/pagestate.h"
#include "model/texts.h"
#include "twips.h"

#include "lineitemaccessible.h"

#include <QAccessible>
#include <QApplication>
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
// one that marks the caption so heard.
constexpr char CaptionOfValue[] = "breluCaption";
constexpr char HeardInValue[] = "breluHeardInValue";

// A caption heard in its value's name, «Texte trouvé = ****», and so not on
// its own: a screen reader reads the dialog's labels that name no control,
// and a value or caption alone is too short for it to read.
QAccessibleInterface *captionAccessible(const QString &, QObject *object)
{
    auto *caption = qobject_cast<QLabel *>(object);
    if (caption && caption->property(HeardInValue).toBool())
        return new WidgetHeardAs(
            caption, QAccessible::StaticText, [caption] { return caption->text(); },
            /*unheard=*/true);
    return nullptr;
}

// A value, heard with its caption as one label: «Texte proposé = vide» for
// an empty one (the proposal ran out of words). The name first: the text
// then fires no change of its own, so each change is told once.
void showValue(QLabel *value, const QString &text)
{
    const QString shown = text.isEmpty() ? texts::SaidEmpty.toString() : text;
    value->setAccessibleName(value->property(CaptionOfValue).toString() + u' ' + shown);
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

    const QFont plain = sansFont(12);
    const QFont bold = sansFont(12, true);
    m_intro =
        addLabel(this, u"Label1"_s,
                 u"Les zones Texte trouvé et Proposition sont de tailles différentes."_s, plain);
    // A value of any length: a word may be the whole proposal.
    const auto addValue = [this, &plain, &bold](const QString &captionName, const QString &caption,
                                                const QString &name, int top) {
        // While a screen reader listens, Qt makes its view of the label as
        // the label is made, before the mark: that view is dropped for the
        // factory's, before the text is set.
        QLabel *label = addLabel(this, captionName, QString(), plain);
        label->setProperty(HeardInValue, true);
        if (const QAccessible::Id made =
                QAccessible::uniqueId(QAccessible::queryAccessibleInterface(label)))
            QAccessible::deleteAccessibleInterface(made);
        label->setText(caption);
        shrinkToFit(label, {fromTwips(3120 - 600), fromTwips(300)});
        placeAutoSized(label, 600, top);
        auto *value = new FittedLabel(QString(), this);
        value->setObjectName(name);
        value->setFont(bold);
        value->setGeometry(twipsRect(3120, top, 3495, 375));
        value->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        value->setProperty(CaptionOfValue, caption.trimmed());
        return value;
    };
    m_foundWord = addValue(u"label_soluce"_s, u"Texte trouvé ="_s, u"err_label_soluce"_s, 1560);
    m_proposedWord =
        addValue(u"label_propal"_s, u"Texte proposé = "_s, u"err_label_propal"_s, 2040);
    m_position =
        addValue(u"label_position"_s, u"Position du mot = "_s, u"err_label_position"_s, 2520);

    m_advice =
        addLabel(this, u"Label2"_s,
                 u"Merci de corriger le mot proposé et de resoumettre la vérification."_s, bold);
    m_advice->setGeometry(twipsRect(840, 3360, 4455, 735));
    m_advice->setWordWrap(true);
    m_advice->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto *ok = m_ok = new QPushButton(u"&OK"_s, this);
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

// The warning picture and the texts fitted to the desktop's font: an icon
// theme and a bold font to load, which wait until the main window's first
// frame is out (or the first report, if that comes sooner). The dialog is
// made with the window at start-up and may never open.
void MismatchDialog::finishLook()
{
    if (m_lookFinished)
        return;
    m_lookFinished = true;
    m_image->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(100, 100));
    shrinkToFit(m_intro, {width() - fromTwips(480 + 120), fromTwips(300)});
    placeAutoSized(m_intro, 480, 1080);
    shrinkToFit(m_advice, m_advice->size());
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

    showValue(m_foundWord, report.FoundWord);
    showValue(m_proposedWord, report.ProposedWord);
    showValue(m_position, QString::number(report.WordNumber));
    finishLook();
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
    raise();
    activateWindow();
}

} // namespace brelu
