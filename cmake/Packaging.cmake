# The Debian package of Marvane Map Tool, made by CPack from whatever the install rules put in
# place: everything installed under the prefix goes into the package. scripts/package.sh builds
# it and checks it; docs/packaging.md tells how.

include(GNUInstallDirs)

# Who makes the program and where it lives. The desktop entry and the AppStream description are
# named by MV_APP_ID: the makers' domain reversed, then the program.
set(MV_VENDOR "Brisvale Software")
set(MV_MAINTAINER "Brisvale Software <packages@brisvale.example>")
set(MV_HOMEPAGE "https://brisvale.example/marvane-map-tool/")
set(MV_SCREENSHOT "${MV_HOMEPAGE}help/mvmap/images/main-window.png")
set(MV_APP_ID "example.brisvale.marvane_map_tool")

# A Release build, which the package is made from, is hardened as Debian hardens its own
# programs: checked buffer sizes in the C library's calls (maps and pictures come from anywhere),
# and the programs' tables of library calls bound at start and then made read-only.
if(CMAKE_BUILD_TYPE STREQUAL "Release")
    add_compile_definitions(_FORTIFY_SOURCE=2)
    add_link_options(LINKER:-z,relro LINKER:-z,now)
endif()

# Compresses a file as Debian keeps documentation (gzip -9n) when the build runs.
function(mv_gzip in out)
    get_filename_component(folder ${out} DIRECTORY)
    file(MAKE_DIRECTORY ${folder})
    add_custom_command(
        OUTPUT ${out}
        COMMAND ${CMAKE_COMMAND} -DIN=${in} -DOUT=${out} -P ${PROJECT_SOURCE_DIR}/cmake/Gzip.cmake
        DEPENDS ${in} ${PROJECT_SOURCE_DIR}/cmake/Gzip.cmake
        COMMENT "Compressing ${in}"
        VERBATIM)
endfunction()

# ---- The changelog: what each version brought, newest first, in Debian's format ----

# Its entries also become the releases of the AppStream description.

# Adds the item read so far to the release's list of items, as XML text.
macro(mv_add_release_item)
    if(NOT item STREQUAL "")
        string(REPLACE "&" "&amp;" item "${item}")
        string(REPLACE "<" "&lt;" item "${item}")
        string(REPLACE ">" "&gt;" item "${item}")
        string(REPLACE "${semicolon}" ";" item "${item}")
        string(APPEND items "          <li>${item}</li>\n")
    endif()
    set(item "")
endmacro()

# Reads a changelog: the newest version into MV_CHANGELOG_VERSION, every entry as an AppStream
# <release> with its date and items into MV_RELEASES.
function(mv_read_changelog file)
    file(READ ${file} text)
    # Each line an element of a list; a ";" of the text, which would part it, is kept as a
    # control character until the item is written.
    string(ASCII 31 semicolon)
    string(REPLACE ";" "${semicolon}" text "${text}")
    string(REPLACE "\n" ";" lines "${text}")
    set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
    set(releases "")
    set(newest "")
    set(items "")
    set(item "")
    foreach(line IN LISTS lines)
        if(line MATCHES "^marvane-map-tool \\(([^)]+)\\)")
            set(version "${CMAKE_MATCH_1}")
            if(newest STREQUAL "")
                set(newest "${version}")
            endif()
        elseif(line MATCHES "^  \\* (.*)$")
            set(start "${CMAKE_MATCH_1}")
            mv_add_release_item()
            set(item "${start}")
        elseif(line MATCHES "^    +(.*)$")
            string(APPEND item " ${CMAKE_MATCH_1}")
        elseif(line MATCHES "^ -- .*  [A-Z][a-z][a-z], ([0-9]+) ([A-Z][a-z][a-z]) ([0-9]+) ")
            set(day "${CMAKE_MATCH_1}")
            set(year "${CMAKE_MATCH_3}")
            list(FIND months "${CMAKE_MATCH_2}" month)
            math(EXPR month "${month} + 1")
            string(LENGTH "${day}" digits)
            if(digits EQUAL 1)
                set(day "0${day}")
            endif()
            if(month LESS 10)
                set(month "0${month}")
            endif()
            mv_add_release_item()
            string(APPEND releases "    <release version=\"${version}\" "
                   "date=\"${year}-${month}-${day}\">\n      <description>\n        <ul>\n"
                   "${items}        </ul>\n      </description>\n    </release>\n")
            set(items "")
        endif()
    endforeach()
    string(STRIP "${releases}" releases)
    set(MV_RELEASES "${releases}" PARENT_SCOPE)
    set(MV_CHANGELOG_VERSION "${newest}" PARENT_SCOPE)
endfunction()

set(MV_CHANGELOG ${PROJECT_SOURCE_DIR}/resources/debian/changelog)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${MV_CHANGELOG})
mv_read_changelog(${MV_CHANGELOG})
if(NOT MV_CHANGELOG_VERSION STREQUAL PROJECT_VERSION)
    message(WARNING "The newest entry of ${MV_CHANGELOG} is for ${MV_CHANGELOG_VERSION}, not for "
                    "${PROJECT_VERSION}: give the new version its entry before packaging it.")
endif()

set(MV_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/marvane-map-tool)
mv_gzip(${MV_CHANGELOG} ${CMAKE_BINARY_DIR}/doc/changelog.gz)
add_custom_target(mvchangelog ALL DEPENDS ${CMAKE_BINARY_DIR}/doc/changelog.gz)
install(FILES ${PROJECT_SOURCE_DIR}/resources/debian/copyright ${CMAKE_BINARY_DIR}/doc/changelog.gz
        DESTINATION ${MV_DOC_DIR})
# What lintian reports of the package that is meant as it is, each with its reason.
install(FILES ${PROJECT_SOURCE_DIR}/resources/debian/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME marvane-map-tool)

# ---- The package ----

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME marvane-map-tool)
set(CPACK_PACKAGE_VENDOR "${MV_VENDOR}")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_CONTACT "${MV_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "draw maps of cone layouts for motor-sport events")
# Paragraphs apart by an empty line, lines of at most 80 characters, as Debian shows them.
set(CPACK_PACKAGE_DESCRIPTION
    "Marvane Map Tool draws the course maps that a motor-sport club's course
designers hand to the setup crew: an aerial picture of the site, with the
orange and green cones, pointer cones and direction arrows of the course
placed on it, turned and captioned, lined up with a grid and with gate and
slalom circles.

A driving line through the course gives its length, run time and top speed,
and the course check holds it to the club's rules: gate widths, slalom
spacing, long straights into tight turns. Maps are saved as .mv_map files and
exported as JPEG or PNG pictures, as a printed course sheet and as setup
sheets with every cone numbered.

The package also holds marvane-map-tool-cli, which writes the same exports
from scripts without a display, and the program's help pages.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_MV_OBJCOPY "${CMAKE_OBJCOPY}")
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/StripNotes.cmake)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
                                                GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${MV_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${MV_HOMEPAGE}")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The libraries the programs link come from dpkg-shlibdeps. What it cannot see: the Qt plugins
# loaded at run time (the window's platform plugins; the JPEG reader and the X11 platform are
# in libqt6gui6, which the libraries already bring) and a font for the texts of the window and
# of the exported maps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, fonts-dejavu-core | fonts-liberation2 | fonts-freefont-ttf")
# Qt's own translations of its standard dialogs, and xdg-open to show the help pages in the
# web browser; the Wayland platform for a Wayland desktop, which otherwise runs the program
# through XWayland.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "qt6-wayland")

include(CPack)
