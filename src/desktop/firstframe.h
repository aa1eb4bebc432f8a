#pragma once

#include <functional>

class QWidget;

namespace brelu {

// Runs work once, just after window's first frame has reached the screen:
// the place for what that frame does not show (the window's icon, the
// pictures of a dialog not yet open), so that none of it delays the map.
void afterFirstFrame(QWidget *window, std::function<void()> work);

} // namespace brelu
