#include "controls.h"

#include "fonts.h"
#include "textboxes.h"
#include "twips.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace brelu {

namespace {

// The desktop's inactive-title colour stands behind the window, its frame and
// its labels; Qt has no role for it, so the classic one is taken, with the
// classic black text on it: a dark desktop's light text would be unreadable
// there (12.9:1 for black, 1.4:1 for Adwaita-Dark's).
constexpr QColor InactiveTitle{191, 205, 219};
constexpr QColor CaptionText{0, 0, 0};

// A caption sized to its text, shrunk where the sans font would run it past its room.
QWidget *makeLabel(QWidget *parent, const ControlPlace &place)
{
    auto *label = new QLabel(place.caption.toString(), parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(fontOf(place));
    shrinkToFit(label, placeOf(place).size());
    placeAutoSized(label, place.left, place.top);
    return label;
}

template <typename Edit> QWidget *makeTextBox(QWidget *parent, const ControlPlace &place)
{
    auto *edit = new Edit(parent);
    edit->setGeometry(placeOf(place));
    edit->setFont(fontOf(place));
    edit->setTabChangesFocus(true);
    return edit;
}

QWidget *makeButton(QWidget *parent, const ControlPlace &place)
{
    auto *button = new QPushButton(place.caption.toString(), parent);
    button->setGeometry(placeOf(place));
    button->setFont(fontOf(place));
    button->setAutoDefault(true); // Enter presses the focused button, as Space does
    shrinkToFit(button);
    return button;
}

// Three digits, all that a 500-character page can count, fit the box at 12
// points or more in each sans face; a longer stored value shrinks down to 9
// points, then is cut with an ellipsis.
constexpr qreal CountMinPointSize = 9;

QWidget *makeCount(QWidget *parent, const ControlPlace &place)
{
    auto *count = new FittedLabel(place.caption.toString(), parent, CountMinPointSize);
    count->setGeometry(placeOf(place));
    count->setFont(fontOf(place));
    count->setAlignment(Qt::AlignRight | Qt::AlignTop);
    // Opaque like the other labels, so it stands in front of its caption's tail.
    count->setAutoFillBackground(true);
    QPalette palette = count->palette();
    palette.setColor(QPalette::WindowText, Red);
    count->setPalette(palette);
    return count;
}

// A borderless frame in the window's colour.
QWidget *makeFrame(QWidget *parent, const ControlPlace &place)
{
    auto *frame = new QFrame(parent);
    frame->setGeometry(placeOf(place));
    frame->setFrameShape(QFrame::NoFrame);
    frame->setAutoFillBackground(true);
    return frame;
}

} // namespace

QWidget *makeControl(QWidget *parent, const ControlPlace &place)
{
    switch (place.kind) {
    case ControlKind::Label:
        return makeLabel(parent, place);
    case ControlKind::Count:
        return makeCount(parent, place);
    case ControlKind::TextBox:
        return makeTextBox<TextBox>(parent, place);
    case ControlKind::RichTextBox:
        return makeTextBox<RichTextBox>(parent, place);
    case ControlKind::Button:
        return makeButton(parent, place);
    case ControlKind::Frame:
        return makeFrame(parent, place);
    }
    Q_UNREACHABLE();
    return nullptr;
}

ClientArea::ClientArea()
{
    QPalette palette;
    palette.setColor(QPalette::Window, InactiveTitle);
    palette.setColor(QPalette::WindowText, CaptionText);
    setPalette(palette);
    setAutoFillBackground(true);
    setFixedSize(ClientSize);
}

void ClientArea::loadPicture()
{
    m_picture = QPixmap(u":/icons/background.png"_s);
    update();
}

void ClientArea::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_picture);
}

QIcon programIcon()
{
    // Up to 64 pixels serve a title bar, a task bar and a window switcher; the
    // desktop takes its large icons from hicolor. The 256-pixel picture would
    // cost each start-up its decoding and a quarter of a megabyte sent to the
    // display.
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64})
        icon.addFile(u":/icons/brelu-%1.png"_s.arg(size), QSize(size, size));
    return icon;
}

} // namespace brelu
