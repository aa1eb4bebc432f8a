#pragma once

#include <optional>

namespace brelu {

// Reads the command line before the application is made, so --help and
// --version answer on the terminal with no display and no page touched.
// nullopt: go on to the window (Qt's own options, such as -platform or the
// session manager's -session, are left for QApplication). Otherwise the run
// has answered and ends with that code: 0 for --help and --version, 2 for an
// option or argument it does not know, told in one line on stderr.
std::optional<int> answerCommandLine(int argc, char *argv[]);

} // namespace brelu
