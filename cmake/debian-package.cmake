# cmake --build BUILD --target package: brelu_VERSION_ARCH.deb from the
# install rules, for /usr. The library dependencies come from the program
# (dpkg-shlibdeps: libsqlite3 among them, which the store links); the rest are
# what Qt loads at run time: Qt's French texts, the window's fonts and the
# Wayland platform.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brelu)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "game master's tool for a French forum word game")
set(CPACK_PACKAGE_DESCRIPTION
    "Brelu helps the game master of a forum word game run a puzzle: it masks\n"
    "the letters of the hidden sentence, keeps the pool of letters still to\n"
    "place, compares each proposal of the players, reveals the letters placed\n"
    "right and puts a ready-to-post BBCode message on the clipboard. The page\n"
    "is saved between runs, one per user. The interface is in French.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})

set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${BRELU_MAINTAINER}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# A tool for the game's master, not a game to play: no binary in /usr/games.
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The faces the window names; Qt's French texts (Oui and Non) and the
# Wayland platform are wanted, but the tool runs without them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-liberation2")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, qt6-wayland")
include(CPack)
