#pragma once

#include <QObject>

class QSocketNotifier;

namespace brelu {

// The requests to end the run that no one can answer: SIGTERM, SIGHUP and
// SIGINT, and the platform's Quit event (a desktop ending the application;
// the X session's final word comes through SessionClient). They reach the
// event loop as endRequested(); a signal that arrives before the loop runs
// waits for it.
// A signal also ends the process with 128 + its number EndDeadline seconds
// later, when the loop has not ended the run by then (a window that is busy
// or waits on another program), until the watcher is destroyed.
// One watcher at a time: it owns the process's handlers of these signals and
// of SIGALRM.
class TerminationWatcher : public QObject
{
    Q_OBJECT

public:
    // Installs the handlers and watches the application for the Quit event.
    explicit TerminationWatcher(QObject *parent = nullptr);
    // Puts back the handlers that were there before; no deadline runs on.
    ~TerminationWatcher() override;

    static constexpr unsigned EndDeadline = 3; // seconds

    // The first signal that asked for the end, 0 when none did.
    int signalNumber() const { return m_signal; }

Q_SIGNALS:
    void endRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void readSignals();

    QSocketNotifier *m_notifier = nullptr;
    int m_signal = 0;
};

} // namespace brelu
