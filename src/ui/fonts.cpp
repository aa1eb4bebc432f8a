#include "fonts.h"

#include <QAbstractButton>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace brelu {

namespace {
const QString LayoutSans = QString::fromUtf16(LayoutSansFamily);

// Liberation Sans (fonts-liberation2) has the widths of the layout's face; the
// others are Debian's default sans faces (fonts-dejavu-core) and common ones.
const QStringList SansStandIns{u"Liberation Sans"_s, u"Arimo"_s,     u"Arial"_s,
                               u"DejaVu Sans"_s,     u"Noto Sans"_s, u"Nimbus Sans"_s};
} // namespace

QFont sansFont(qreal pointSize, bool bold)
{
    if (QFont::substitutes(LayoutSans).isEmpty())
        QFont::insertSubstitutions(LayoutSans, SansStandIns);
    QFont font;
    // The stand-ins in the request itself: Qt caches a font by the families asked for.
    font.setFamilies(QStringList(LayoutSans) + QFont::substitutes(LayoutSans));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

QFont desktopFont()
{
    const QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    // Whether it is fixed-pitch is asked of the face itself, once for each font
    // the desktop names: the application's font and the menus' take it.
    static QString checked;
    static bool fixedPitch = false;
    if (const QString key = font.key(); key != checked) {
        fixedPitch = QFontInfo(font).fixedPitch();
        checked = key;
    }
    return fixedPitch ? sansFont(font.pointSizeF()) : font;
}

QFont monoFont(qreal pointSize)
{
    QFont font;
    // Fixed-pitch faces named outright after the layout's: a fontconfig that
    // knows no monospace alias would put a proportional face under "Courier
    // New", and the mask would no longer stand under the letters of ref.
    // Liberation Mono has Courier New's widths; the others are the fixed-pitch
    // faces Debian's font packages bring.
    font.setFamilies({u"Courier New"_s, u"Liberation Mono"_s, u"DejaVu Sans Mono"_s,
                      u"Noto Sans Mono"_s, u"FreeMono"_s, u"Nimbus Mono PS"_s});
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setPointSizeF(pointSize);
    return font;
}

QFont shrunkFont(QFont font, qreal minimum, const std::function<bool(const QFontMetricsF &)> &fits)
{
    while (font.pointSizeF() > minimum && !fits(QFontMetricsF(font)))
        font.setPointSizeF(std::max(minimum, font.pointSizeF() - 0.25));
    return font;
}

void shrinkToFit(QLabel *label, const QSize &room)
{
    const QString text = label->text();
    const auto fits = [label, room, &text](const QFontMetricsF &metrics) {
        if (label->wordWrap()) {
            const QRectF bounds = metrics.boundingRect(QRectF(0, 0, room.width(), 1e6),
                                                       Qt::TextWordWrap | label->alignment(), text);
            return bounds.width() <= room.width() && bounds.height() <= room.height();
        }
        return metrics.horizontalAdvance(text) <= room.width();
    };
    label->setFont(shrunkFont(label->font(), MinPointSize, fits));
}

void shrinkToFit(QAbstractButton *button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    const QSize room =
        button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button).size();
    const QString text = button->text();
    button->setFont(shrunkFont(button->font(), MinPointSize, [&](const QFontMetricsF &metrics) {
        // As drawn: the mnemonic's "&" takes no room.
        return metrics.size(Qt::TextShowMnemonic, text).width() <= room.width() &&
               metrics.height() <= room.height();
    }));
}

FittedLabel::FittedLabel(const QString &text, QWidget *parent, qreal minimumPointSize)
    : QLabel(text, parent), m_minimumPointSize(minimumPointSize)
{
    setTextFormat(Qt::PlainText);
}

QFont FittedLabel::shownFont() const
{
    const QSizeF room = contentsRect().size();
    const QString value = text();
    return shrunkFont(font(), std::min(m_minimumPointSize, font().pointSizeF()),
                      [&](const QFontMetricsF &metrics) {
                          return metrics.horizontalAdvance(value) <= room.width() &&
                                 metrics.height() <= room.height();
                      });
}

QString FittedLabel::shownText() const
{
    return QFontMetricsF(shownFont()).elidedText(text(), Qt::ElideRight, contentsRect().width());
}

void FittedLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setFont(shownFont());
    style()->drawItemText(&painter, contentsRect(), int(alignment()), palette(), isEnabled(),
                          shownText(), foregroundRole());
}

} // namespace brelu
