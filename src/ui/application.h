#pragma once

#include <QApplication>

namespace brelu {

// The program's QApplication, named "brelu". An error that no command handles
// (an exception that reaches the event loop) is reported in a message box and
// the run ends with exit code 1; the page is not saved.
class Application : public QApplication
{
    Q_OBJECT

public:
    Application(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

private:
    void fail(const QString &what);

    bool m_failed = false; // once reported, no further event is handled
};

} // namespace brelu
