#pragma once

#include <QtGlobal>

namespace brelu {

// The longest text a field of the window holds, in UTF-16 code units: the
// size at which every operation of the window still answers within about a
// second. A paste or drop past it inserts nothing, and a page file holding a
// longer field is not opened. The engine's rules keep their own limits.
inline constexpr qsizetype FieldBound = 2'000'000;

} // namespace brelu
