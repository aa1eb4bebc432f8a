#include "twips.h"

#include <QFontDatabase>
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

} // namespace brelu
