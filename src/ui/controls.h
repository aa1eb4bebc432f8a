#pragma once

#include "layout.h"

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QWidget>

// The window's client area and the controls made for the rows of its layout table.
namespace brelu {

// The counts and the word marked after a mismatch.
inline constexpr QColor Red{255, 0, 0};

// The client area: its colour, and the 16 x 16 picture at its top-left corner.
class ClientArea : public QWidget
{
public:
    ClientArea();

    // Frame1 covers the picture, so it waits for the first frame: reading any
    // picture makes Qt load every image format plugin first.
    void loadPicture();

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QPixmap m_picture;
};

// The control of place's kind, at its place and in its font, a child of parent:
// a caption sized to its text, a text box, a count, a button or a frame.
QWidget *makeControl(QWidget *parent, const ControlPlace &place);

// The program's icon at the sizes a title bar, a task bar and a switcher ask for.
QIcon programIcon();

} // namespace brelu
