// The yardstick of bench/startup.sh: a bare Qt window with the tool's menus
// and controls at the same places, sizes and fonts, taken from the tool's own
// layout table, and nothing else (no page file, no translations, no pictures,
// no commands). The tool's start-up is measured against this one's, run for
// run, in the same way.

#include "ui/layout.h"

#include <QApplication>
#include <QFontDatabase>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>

using namespace Qt::StringLiterals;
using namespace brelu;

namespace {

// A plain Qt widget of the kind of place.
QWidget *newControl(QWidget *parent, const ControlPlace &place)
{
    const QString caption = place.caption.toString();
    switch (place.kind) {
    case ControlKind::Label:
        return new QLabel(caption, parent);
    case ControlKind::Count: {
        auto *count = new QLabel(caption, parent);
        count->setAlignment(Qt::AlignRight | Qt::AlignTop);
        return count;
    }
    case ControlKind::TextBox:
        return new QPlainTextEdit(parent);
    case ControlKind::RichTextBox:
        return new QTextEdit(parent);
    case ControlKind::Button:
        return new QPushButton(caption, parent);
    case ControlKind::Frame:
        return new QFrame(parent);
    }
    Q_UNREACHABLE();
    return nullptr;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);

    QMainWindow window(nullptr, WindowFlags);
    window.setWindowTitle(u"bare_window"_s);
    window.setFont(sansFont(WindowPointSize));
    auto *client = new QWidget;
    client->setFixedSize(ClientSize);
    window.setCentralWidget(client);

    for (const ControlPlace &place : MainWindowControls) {
        QWidget *control = newControl(client, place);
        control->setObjectName(place.name.toString());
        if (place.pointSize > 0)
            control->setFont(fontOf(place));
        if (place.kind == ControlKind::Label)
            placeAutoSized(control, place.left, place.top);
        else
            control->setGeometry(placeOf(place));
    }
    client->findChild<QPlainTextEdit *>(u"soluce"_s)->setReadOnly(true);

    window.menuBar()->setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    QMenu *menu = nullptr;
    for (const MenuEntry &entry : MainWindowMenus) {
        if (entry.opensMenu)
            menu = window.menuBar()->addMenu(entry.caption.toString());
        else
            menu->addAction(entry.caption.toString());
    }

    window.layout()->setSizeConstraint(QLayout::SetFixedSize);
    window.move(StartPosition);
    window.show();
    return app.exec();
}
