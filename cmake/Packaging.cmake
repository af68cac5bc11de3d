# Install rules, the freedesktop.org desktop integration and the Debian package (CPack).

# The date of this release in the metainfo; follows SOURCE_DATE_EPOCH when set, so that
# rebuilding a release gives the same files.
string(TIMESTAMP _tessaro_today "%Y-%m-%d" UTC)
set(TESSARO_RELEASE_DATE "${_tessaro_today}" CACHE STRING "Release date written into the AppStream metainfo (YYYY-MM-DD)")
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
# runtime) from the binaries. Qt loads the SVG icon engine as a plugin, which no binary links,
# so that package is named by hand. Without dpkg-shlibdeps the list is written out.
find_program(TESSARO_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(TESSARO_DPKG_SHLIBDEPS)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    if(TARGET tessaro)
        set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6")
    endif()
elseif(TARGET tessaro)
    set(CPACK_DEBIAN_PACKAGE_DEPENDS
        "libc6, libstdc++6, libutf8proc2, libgmp10, libgmpxx4ldbl, libqt6core6 (>= 6.4), libqt6gui6 (>= 6.4), libqt6widgets6 (>= 6.4), libqt6svg6 (>= 6.4)")
else()
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libstdc++6, libutf8proc2, libgmp10, libgmpxx4ldbl")
endif()

include(CPack)
