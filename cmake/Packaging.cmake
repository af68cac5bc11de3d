# Install rules, the freedesktop.org desktop integration and the Debian package (CPack).

set(TESSARO_HOMEPAGE "https://tessaro.example.org/")
# The date of this release in the metainfo; follows SOURCE_DATE_EPOCH when set, so that
# rebuilding a release gives the same files.
string(TIMESTAMP _tessaro_today "%Y-%m-%d" UTC)
set(TESSARO_RELEASE_DATE "${_tessaro_today}" CACHE STRING "Release date written into the AppStream metainfo (YYYY-MM-DD)")

install(TARGETS tessaro-score RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET tessaro)
    install(TARGETS tessaro RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

set(_tessaro_packaging "${PROJECT_SOURCE_DIR}/packaging")

if(UNIX AND NOT APPLE)
    install(FILES "${_tessaro_packaging}/man/tessaro-score.1" DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    if(TARGET tessaro)
        install(FILES "${_tessaro_packaging}/man/tessaro.1" DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
        install(FILES "${_tessaro_packaging}/${TESSARO_APP_ID}.desktop"
                DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
        install(FILES "${_tessaro_packaging}/icons/tessaro.svg"
                DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
                RENAME ${TESSARO_APP_ID}.svg)
        configure_file("${_tessaro_packaging}/${TESSARO_APP_ID}.metainfo.xml.in"
                       "${PROJECT_BINARY_DIR}/packaging/${TESSARO_APP_ID}.metainfo.xml" @ONLY)
        install(FILES "${PROJECT_BINARY_DIR}/packaging/${TESSARO_APP_ID}.metainfo.xml"
                DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
    endif()
endif()

set(CPACK_PACKAGE_NAME "tessaro")
set(CPACK_PACKAGE_VENDOR "The Tessaro developers")
set(CPACK_PACKAGE_CONTACT "The Tessaro developers <maintainers@tessaro.example.org>")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_HOMEPAGE_URL "${TESSARO_HOMEPAGE}")
set(CPACK_STRIP_FILES ON)

if(UNIX AND NOT APPLE)
    set(CPACK_GENERATOR "DEB")
else()
    set(CPACK_GENERATOR "ZIP")
endif()

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "science")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
# The long description under the summary line; CPack indents it and marks the empty line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Tessaro reads a plain-text collection of example cases, counts how often every
value occurs with every result and shows, for chosen values and ratings, the
factors and the product by which a naive Bayesian classifier scores each result.

The package holds the window program tessaro and the command-line scorer
tessaro-score, which prints the same table as text, CSV or JSON.")

# dpkg-shlibdeps derives the runtime library packages (Qt 6, utf8proc, GMP, the C++ runtime)
# from the binaries. Qt loads the SVG icon engine as a plugin, which no binary links,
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
