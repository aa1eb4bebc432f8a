#pragma once

#include <QFont>
#include <QLabel>

#include <functional>

class QAbstractButton;
class QFontMetricsF;

namespace brelu {

// The family the layout was drawn in. Its stand-ins are Qt's substitutes for
// it: unless the program named its own, Liberation Sans, which has its widths,
// then the sans faces a Debian desktop installs.
inline constexpr char16_t LayoutSansFamily[] = u"MS Sans Serif";

// The layout's "MS Sans Serif" at the given size: proportional faces named
// outright, so a fontconfig that knows no sans alias still draws in sans.
QFont sansFont(qreal pointSize, bool bold = false);
// The desktop's own font, or the sans font at its size where the desktop's
// comes out fixed-pitch, as on a machine whose fontconfig knows no sans alias.
QFont desktopFont();
// The layout's "Courier New", or a metric-compatible monospace (Liberation Mono).
QFont monoFont(qreal pointSize);

// The smallest size a text shrinks to; below it a value is elided instead.
constexpr qreal MinPointSize = 6;

// font at the largest size, from its own down to minimum by quarter points,
// for which fits holds; minimum when none does.
QFont shrunkFont(QFont font, qreal minimum, const std::function<bool(const QFontMetricsF &)> &fits);

// The sans font can be wider than the one the layout was drawn with: lowers
// the label's point size until its text fits in room (wrapped when the label
// wraps), so no word runs out of its window.
void shrinkToFit(QLabel *label, const QSize &room);
// The same for a button's text within the button, its margins kept.
void shrinkToFit(QAbstractButton *button);

// A label in a fixed box that shows a value of any length: drawn at the
// largest size that fits, down to its minimum, then cut at the end with an
// ellipsis, so a long value shows its first characters, never fewer of them
// as if whole. text(), and what a screen reader hears, stay whole.
class FittedLabel : public QLabel
{
public:
    FittedLabel(const QString &text, QWidget *parent, qreal minimumPointSize = MinPointSize);

    // What is drawn: the font, and the text, elided when even the minimum is too wide.
    QFont shownFont() const;
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qreal m_minimumPointSize;
};

} // namespace brelu
