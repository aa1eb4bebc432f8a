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
# Uploads after the one that brought a release tell no release of their own.
set(later_uploads [=[
brelu (2.3.0+b1) unstable; urgency=low, binary-only=yes

  * Binary-only non-maintainer upload for amd64; an upload-only item.

 -- A Buildd <buildd@example.org>  Sat, 26 Dec 2026 10:00:00 +0000

brelu (2.3.0+nmu1) unstable; urgency=medium

  [ A Sponsor ]
  * Non-maintainer upload: an upload-only item.
    - with a sub-item

 -- A Sponsor <sponsor@example.org>  Fri, 25 Dec 2026 10:00:00 +0000

]=])
if(CASE STREQUAL "native")
    string(PREPEND changelog "${later_uploads}")
elseif(CASE STREQUAL "revisions")
    # Out of native format: each release has a Debian revision, and the
    # later uploads are a second revision, an NMU and a rebuild, one with an epoch.
    string(REPLACE "(2.3.0)" "(2.3.0-1)" changelog "${changelog}")
    string(REPLACE "(2.2.10)" "(2.2.10-1)" changelog "${changelog}")
    string(REPLACE "(2.3.0+nmu1)" "(1:2.3.0-1.1)" later_uploads "${later_uploads}")
    string(REPLACE "(2.3.0+b1)" "(1:2.3.0-1.1+b1)" later_uploads "${later_uploads}")
    string(PREPEND changelog "${later_uploads}")
elseif(CASE STREQUAL "item")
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
