#pragma once

class QMenu;
class QMenuBar;

namespace brelu {

// Opens bar's first menu from the keyboard as its mnemonic (Alt+F) does:
// the bar holds the focus while its menus are open, so moving from one menu
// to the next gives it back to no text box on the way; the control that had
// it has it back once the last menu closes.
void openFirstMenu(QMenuBar *bar);

// The arrow keys step over menu's items that only draw a line (DrawsLine),
// which the mouse may still point at and choosing does nothing to.
void skipLineItems(QMenu *menu);

} // namespace brelu
