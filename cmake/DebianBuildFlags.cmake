# Debian's compiler and linker flags for a build that becomes a package: the hardening flags
# dpkg-buildflags gives (every feature on, unless DEB_BUILD_MAINT_OPTIONS says otherwise), so
# that every recipe of the package builds alike, and paths in the binaries relative to the
# source and build folders, so that two builds in different folders give the same bytes.

find_program(TESSARO_DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)

if(DEFINED ENV{DEB_BUILD_MAINT_OPTIONS})
    set(_tessaro_maint_options "$ENV{DEB_BUILD_MAINT_OPTIONS}")
else()
    set(_tessaro_maint_options "hardening=+all")
endif()

# tessaro_dpkg_buildflags(VARIABLE KIND): the flags of KIND (CPPFLAGS, CXXFLAGS, LDFLAGS) as a
# list. dpkg-buildflags maps the folder it runs in to "."; this tree's maps are added below.
# Its -g is left out: the package's programs are stripped and no debugging package is made,
# and the debugging information, which does not change the code, costs a fifth of the build.
function(tessaro_dpkg_buildflags variable kind)
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env "DEB_BUILD_MAINT_OPTIONS=${_tessaro_maint_options}"
                ${TESSARO_DPKG_BUILDFLAGS} --get ${kind}
        OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    list(FILTER flags EXCLUDE REGEX "^-f(file|debug|macro)-prefix-map=")
    list(FILTER flags EXCLUDE REGEX "^-g[0-9]?$")
    # Its usual -O2 would come after the build type's -O3 and win: the judging of a table ran
    # 7 % slower with it. Another level (noopt's -O0) is kept.
    list(FILTER flags EXCLUDE REGEX "^-O2$")
    set(${variable} ${flags} PARENT_SCOPE)
endfunction()

tessaro_dpkg_buildflags(_tessaro_cppflags CPPFLAGS)
tessaro_dpkg_buildflags(_tessaro_cxxflags CXXFLAGS)
tessaro_dpkg_buildflags(_tessaro_ldflags LDFLAGS)
message(STATUS "Debian's flags: ${_tessaro_cppflags} ${_tessaro_cxxflags}; linker: ${_tessaro_ldflags}")

# The build folder after the source folder: it usually lies inside it, and the last map that
# matches a path is the one used. The compiler cache hands the compiler the source folder's
# paths relative to the build folder (CCACHE_BASEDIR), which the last map turns into the same
# "./src/..." as the first: a package built through the cache is the one built without it.
set(_tessaro_prefix_maps "-ffile-prefix-map=${PROJECT_SOURCE_DIR}=."
                         "-ffile-prefix-map=${PROJECT_BINARY_DIR}=.")
file(RELATIVE_PATH _tessaro_source_from_build "${PROJECT_BINARY_DIR}" "${PROJECT_SOURCE_DIR}")
string(REGEX REPLACE "/$" "" _tessaro_source_from_build "${_tessaro_source_from_build}")
if(_tessaro_source_from_build)
    list(APPEND _tessaro_prefix_maps "-ffile-prefix-map=${_tessaro_source_from_build}=.")
endif()
add_compile_options(${_tessaro_cppflags} ${_tessaro_cxxflags} ${_tessaro_prefix_maps})
add_link_options(${_tessaro_ldflags})
