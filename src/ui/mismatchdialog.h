#pragma once

#include <QDialog>

#include <array>

class QLabel;
class QPushButton;

namespace brelu {

struct MismatchReport;

// form_message: tells which proposal word does not have the length of the
// found-text word. Modeless and without owner; one instance is reused.
class MismatchDialog : public QDialog
{
    Q_OBJECT

public:
    MismatchDialog();

    // Shows the report's three values and the dialog, centred on the screen, without waiting.
    void showReport(const MismatchReport &report);
    // Loads the warning picture and fits the texts to the desktop's font;
    // once, and never before the main window's first frame needs it to.
    void finishLook();

Q_SIGNALS:
    // OK was pressed: the dialog is closed, the window marks the proposed word.
    void okPressed();

private:
    void setTexts();

    // A value and its caption: the found-text word, the proposed word, the word number.
    struct Row
    {
        QLabel *caption = nullptr;
        QLabel *value = nullptr;
    };

    bool m_lookFinished = false;
    QLabel *m_image = nullptr;
    QLabel *m_intro = nullptr;
    QLabel *m_advice = nullptr;
    std::array<Row, 3> m_rows;
    QPushButton *m_ok = nullptr;
};

} // namespace brelu
