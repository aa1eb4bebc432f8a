# cmake -DRELEASES=cmake/releases.cmake -DDIR=... -DCASE=NAME -P releases_case.cmake:
# one case of the release history, a changelog and a NEWS that agree but for
# what CASE changes; prints the metainfo's releases when they agree.
cmake_minimum_required(VERSION 3.25)
include(${RELEASES})
file(MAKE_DIRECTORY ${DIR})
# Two releases; the changelog wraps the items otherwise than NEWS, and the
# newer one is signed late on the 22nd west of Greenwich, the 23rd in UTC.
set(changelog [=[
brelu (2.3.0) unstable; urgency=medium

  * Keeps <b> as typed; and & too.
  * A second item long enough to go on
    over two lines.

 -- A Master <master@example.org>  Tue, 22 Dec 2026 23:30:00 -0200

brelu (2.2.10) unstable; urgency=low

  * The first release.

 -- A Master <master@example.org>  Mon, 21 Dec 2026 12:00:00 +0000
]=])
set(news [=[
Some words before the first release.

2.3.0 (2026-12-23)
  * Keeps <b> as typed; and
    & too.
  * A second item long enough to go on over two lines.

2.2.10 (2026-12-21)
  * The first release.
]=])
if(CASE STREQUAL "item")
    string(REPLACE "over two lines" "over three lines" news "${news}")
elseif(CASE STREQUAL "date")
    string(REPLACE "2.3.0 (2026-12-23)" "2.3.0 (2026-12-22)" news "${news}")
elseif(CASE STREQUAL "missing")
    string(REGEX REPLACE "\n2.2.10 .*" "\n" news "${news}")
elseif(CASE STREQUAL "unreadable")
    string(APPEND changelog "a stray line\n")
endif()
file(WRITE ${DIR}/changelog "${changelog}")
file(WRITE ${DIR}/NEWS "${news}")
brelu_read_releases(${DIR}/changelog ${DIR}/NEWS)
message("top: ${BRELU_RELEASE_VERSION}\n${BRELU_METAINFO_RELEASES}")
