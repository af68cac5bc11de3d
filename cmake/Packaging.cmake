# Install rules, the freedesktop.org desktop integration and the Debian package (CPack).

# The release's date in the changelog and the metainfo is SOURCE_DATE_EPOCH, or else the last
# commit's, never the time of the build, so that two builds of one commit give the same files.
# CPack reads the variable too, for the times of the package's files.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    find_package(Git QUIET)
    if(Git_FOUND)
        execute_process(COMMAND "${GIT_EXECUTABLE}" log -1 --format=%ct
                        WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}" OUTPUT_VARIABLE _tessaro_epoch
                        OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    endif()
    if(NOT _tessaro_epoch MATCHES "^[0-9]+$")
        message(WARNING "Neither SOURCE_DATE_EPOCH nor a commit: the package carries today's date")
        string(TIMESTAMP _tessaro_epoch "%s" UTC)
    endif()
    set(ENV{SOURCE_DATE_EPOCH} "${_tessaro_epoch}")
endif()
set(TESSARO_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
string(TIMESTAMP TESSARO_RELEASE_DATE "%Y-%m-%d" UTC)
string(TIMESTAMP TESSARO_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)

install(TARGETS tessaro-score tessaro-import RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET tessaro)
    install(TARGETS tessaro RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

set(_tessaro_packaging "${PROJECT_SOURCE_DIR}/packaging")
set(_tessaro_generated "${PROJECT_BINARY_DIR}/packaging")

# The examples the manual pages use: whatever examples/ holds. The window's Examples menu
# finds them at <bindir>/../share/tessaro/examples.
install(DIRECTORY "${PROJECT_SOURCE_DIR}/examples/" DESTINATION ${CMAKE_INSTALL_DATADIR}/tessaro/examples)

set(CPACK_PACKAGE_CONTACT "The Tessaro developers <maintainers@tessaro.example.org>")

if(UNIX AND NOT APPLE)
    # Debian wants manual pages and the changelog compressed, with no name or time stamp in
    # the gzip header, so that two builds give the same bytes.
    find_program(TESSARO_GZIP gzip REQUIRED)
    function(tessaro_gzip source output)
        add_custom_command(OUTPUT "${output}"
                           COMMAND "${TESSARO_GZIP}" -9n -c "${source}" > "${output}"
                           DEPENDS "${source}" VERBATIM)
    endfunction()

    set(_tessaro_pages tessaro-score tessaro-import)
    if(TARGET tessaro)
        list(APPEND _tessaro_pages tessaro)
    endif()
    set(_tessaro_compressed)
    foreach(page IN LISTS _tessaro_pages)
        tessaro_gzip("${_tessaro_packaging}/man/${page}.1" "${_tessaro_generated}/${page}.1.gz")
        list(APPEND _tessaro_compressed "${_tessaro_generated}/${page}.1.gz")
        install(FILES "${_tessaro_generated}/${page}.1.gz" DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    endforeach()
    configure_file("${_tessaro_packaging}/changelog.in" "${_tessaro_generated}/changelog" @ONLY)
    tessaro_gzip("${_tessaro_generated}/changelog" "${_tessaro_generated}/changelog.gz")
    list(APPEND _tessaro_compressed "${_tessaro_generated}/changelog.gz")
    add_custom_target(tessaro_compressed_docs ALL DEPENDS ${_tessaro_compressed})
    install(FILES "${_tessaro_packaging}/copyright" "${_tessaro_generated}/changelog.gz"
            DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tessaro)
endif()

if(UNIX AND NOT APPLE)
    if(TARGET tessaro)
        install(FILES "${_tessaro_packaging}/${TESSARO_APP_ID}.desktop"
                DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
        # The collection file type the desktop entry declares.
        install(FILES "${_tessaro_packaging}/${TESSARO_APP_ID}.mime.xml"
                DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
                RENAME ${TESSARO_APP_ID}.xml)
        install(FILES "${_tessaro_packaging}/icons/tessaro.svg"
                DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
                RENAME ${TESSARO_APP_ID}.svg)
        configure_file("${_tessaro_packaging}/${TESSARO_APP_ID}.metainfo.xml.in"
                       "${_tessaro_generated}/${TESSARO_APP_ID}.metainfo.xml" @ONLY)
        install(FILES "${_tessaro_generated}/${TESSARO_APP_ID}.metainfo.xml"
                DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
    endif()
endif()

set(CPACK_PACKAGE_NAME "tessaro")
set(CPACK_PACKAGE_VENDOR "The Tessaro developers")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_STRIP_FILES ON)

if(UNIX AND NOT APPLE)
    set(CPACK_GENERATOR "DEB")
else()
    set(CPACK_GENERATOR "ZIP")
endif()

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "science")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
# Directories 0755 and files 0644 or 0755 in the package, whatever the build tree's umask.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
# The long description under the summary line; CPack indents it and marks the empty line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Tessaro reads a plain-text collection of example cases, counts how often every
value occurs with every result and shows, for chosen values and ratings, the
factors and the product by which a naive Bayesian classifier scores each
result.

The package holds the window program tessaro, the command-line scorer
tessaro-score, which prints the same table as text, CSV or JSON, and
tessaro-import, which turns CSV and ARFF tables into collection files.")

# dpkg-shlibdeps derives the runtime library packages (Qt 6, utf8proc, GMP, the C++
# runtime) from the binaries, with the names of the system the package is built on. Qt loads the
# SVG icon engine as a plugin, which no binary links, so that package alone is named by hand.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(TARGET tessaro)
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6")
endif()
# The times of the package's files and of its members are SOURCE_DATE_EPOCH's when CPack runs.
set(CPACK_PROJECT_CONFIG_FILE "${_tessaro_generated}/cpack-environment.cmake")
file(CONFIGURE OUTPUT "${CPACK_PROJECT_CONFIG_FILE}"
     CONTENT "if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})\n    set(ENV{SOURCE_DATE_EPOCH} \"@TESSARO_SOURCE_DATE_EPOCH@\")\nendif()\n"
     @ONLY)

include(CPack)
