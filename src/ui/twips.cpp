#include "twips.h"

#include <QFontDatabase>
#include <QLabel>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace brelu {

QFont sansFont(qreal pointSize, bool bold)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

QFont monoFont(qreal pointSize)
{
    QFont font;
    font.setFamilies({u"Courier New"_s, u"Liberation Mono"_s});
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setPointSizeF(pointSize);
    return font;
}

void placeAutoSized(QWidget *label, int left, int top)
{
    label->move(fromTwips(left), fromTwips(top));
    label->adjustSize();
}

void shrinkToFit(QLabel *label, const QSize &room)
{
    const auto fits = [label, room] {
        if (label->wordWrap())
            return label->heightForWidth(room.width()) <= room.height();
        return label->sizeHint().width() <= room.width();
    };
    QFont font = label->font();
    while (!fits() && font.pointSizeF() > 6) {
        font.setPointSizeF(font.pointSizeF() - 0.25);
        label->setFont(font);
    }
}

} // namespace brelu
