#pragma once

#include <QString>

namespace brelu {

// Why the system refused a call on a file, in French, from its errno value:
// EACCES gives «l'accès en est refusé», ENOSPC «le disque est plein», one it
// has no sentence for its number and name («erreur 18 du système (EXDEV)»).
QString SystemCause(int error);

} // namespace brelu
