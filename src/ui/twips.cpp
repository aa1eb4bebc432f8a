/*
 * Places a label from twips, then lets it size itself to its content.
 */
#include "twips.h"

#include <QWidget>

namespace brelu {

void placeAutoSized(QWidget *label, int left, int top)
{
    label->move(fromTwips(left), fromTwips(top));
    label->adjustSize();
}

} // namespace brelu
