# brelu_read_releases(CHANGELOG NEWS): the release history. debian/changelog
# holds it; NEWS tells the same releases for a reader of the tree, and must
# agree with it: the same versions, days and items, in the same order
# (wrapped as each file likes). A changelog entry counts by the upstream part
# of its version: 1:2.2.10-1, 2.2.10-1+b1, 2.2.10+nmu1 and 2.2.10 are all of
# the release 2.2.10, told by its oldest entry, the upload that brought it;
# the later ones (a revision, a non-maintainer upload, a rebuild) add no
# release. Sets, in the caller's scope,
#   BRELU_RELEASE_VERSION    the top entry's upstream version
#   BRELU_METAINFO_RELEASES  the <release> elements of the AppStream metainfo

# _brelu_upstream_version(VERSION OUT): VERSION without its epoch, Debian
# revision and the suffixes of a native package's later uploads: 1:2.3-1+b2
# and 2.3+nmu1 give 2.3; 2.3+deb13u1 and 2.3~bpo12+1 give 2.3 too.
function(_brelu_upstream_version version out)
    string(REGEX REPLACE "^[0-9]+:" "" upstream "${version}")
    string(REGEX REPLACE "-[^-]*$" "" upstream "${upstream}")
    string(REGEX REPLACE "(\\+nmu[0-9.]+|\\+b[0-9]+|\\+deb[0-9]+u[0-9]+|~bpo[0-9]+\\+[0-9]+)+$" ""
           upstream "${upstream}")
    set(${out} ${upstream} PARENT_SCOPE)
endfunction()

# _brelu_parse_releases(FILE KIND PREFIX): reads FILE, a Debian changelog
# (KIND "changelog") or NEWS (KIND "news"), and sets in the caller's scope
# PREFIX_versions, and for each version PREFIX_date_VERSION (YYYY-MM-DD) and
# PREFIX_items_VERSION (one list element an item, its lines joined); a
# changelog's versions are upstream versions, each told by its oldest entry.
function(_brelu_parse_releases file kind prefix)
    # Lines become a CMake list, so a ';' of the text is held apart meanwhile.
    file(READ ${file} content)
    string(REPLACE ";" "@SEMICOLON@" content "${content}")
    string(REPLACE "\n" ";" lines "${content}")
    if(kind STREQUAL "changelog")
        # brelu (VERSION) DISTRIBUTIONS; urgency=U[, binary-only=yes]
        set(header "^brelu \\(([0-9][^ ()]*)\\) [a-zA-Z0-9 .-]+@SEMICOLON@ [a-z-]+=[a-z]+(, [a-z-]+=[a-z]+)*$")
    else()
        set(header "^([0-9][0-9.]*) \\(([0-9]+-[0-9]+-[0-9]+)\\)$")
    endif()
    set(versions "")
    set(current "")
    foreach(line IN LISTS lines)
        if(line MATCHES "${header}")
            set(current ${CMAKE_MATCH_1})
            set(date "${CMAKE_MATCH_2}")
            if(kind STREQUAL "changelog")
                _brelu_upstream_version(${current} current)
                if(NOT current MATCHES "^[0-9][0-9.]*$")
                    message(FATAL_ERROR "${file}: no upstream version in «${line}»")
                endif()
                set(date "")
            endif()
            # An older entry of the same release takes its place: the
            # release is told by the upload that brought it.
            list(FIND versions ${current} seen)
            if(seen EQUAL -1)
                list(APPEND versions ${current})
            endif()
            set(date_${current} "${date}")
            set(items_${current} "")
        elseif(current AND kind STREQUAL "changelog" AND line MATCHES "^  \\[ .+ \\]$")
            # Whose changes follow, in an entry of several hands.
        elseif(current AND line MATCHES "^  \\* (.*)$")
            list(APPEND items_${current} "${CMAKE_MATCH_1}")
        elseif(current AND line MATCHES "^    (.*)$")
            list(POP_BACK items_${current} item)
            list(APPEND items_${current} "${item} ${CMAKE_MATCH_1}")
        elseif(current AND kind STREQUAL "changelog" AND line MATCHES "^ -- .+  (.+)$")
            # The signature's time, as the day it falls on in UTC.
            execute_process(COMMAND date -u -d "${CMAKE_MATCH_1}" +%F
                            OUTPUT_VARIABLE date_${current} OUTPUT_STRIP_TRAILING_WHITESPACE
                            COMMAND_ERROR_IS_FATAL ANY)
        elseif(current AND NOT line STREQUAL "")
            message(FATAL_ERROR "${file}: cannot read the line «${line}»")
        endif()
    endforeach()
    if(NOT versions)
        message(FATAL_ERROR "${file}: no release")
    endif()
    set(${prefix}_versions ${versions} PARENT_SCOPE)
    foreach(version IN LISTS versions)
        if(NOT date_${version})
            message(FATAL_ERROR "${file}: ${version} has no date")
        endif()
        set(${prefix}_date_${version} ${date_${version}} PARENT_SCOPE)
        set(${prefix}_items_${version} "${items_${version}}" PARENT_SCOPE)
    endforeach()
endfunction()

function(brelu_read_releases changelog news)
    _brelu_parse_releases(${changelog} changelog debian)
    _brelu_parse_releases(${news} news news)
    if(NOT debian_versions STREQUAL news_versions)
        message(FATAL_ERROR "${news} tells of the releases ${news_versions}, "
                            "${changelog} of ${debian_versions}")
    endif()

    set(releases "")
    foreach(version IN LISTS debian_versions)
        if(NOT debian_date_${version} STREQUAL news_date_${version})
            message(FATAL_ERROR "${version} is of ${news_date_${version}} in ${news}, "
                                "of ${debian_date_${version}} in ${changelog}")
        endif()
        if(NOT debian_items_${version} STREQUAL news_items_${version})
            message(FATAL_ERROR "the items of ${version} differ between ${news} and ${changelog}")
        endif()
        string(APPEND releases "    <release version=\"${version}\" date=\"${debian_date_${version}}\">\n"
                               "      <description>\n        <ul>\n")
        foreach(item IN LISTS debian_items_${version})
            string(REPLACE "&" "&amp;" item "${item}")
            string(REPLACE "<" "&lt;" item "${item}")
            string(REPLACE ">" "&gt;" item "${item}")
            string(APPEND releases "          <li>${item}</li>\n")
        endforeach()
        string(APPEND releases "        </ul>\n      </description>\n    </release>\n")
    endforeach()
    string(STRIP "${releases}" releases)
    string(REPLACE "@SEMICOLON@" ";" releases "${releases}")
    list(GET debian_versions 0 top)
    set(BRELU_RELEASE_VERSION ${top} PARENT_SCOPE)
    set(BRELU_METAINFO_RELEASES "${releases}" PARENT_SCOPE)
endfunction()
