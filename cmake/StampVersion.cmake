# Writes the header that stamps the program with its version: the project's version, the
# number of commits as the build number, and the commit it was built from. Run at every build;
# the header is rewritten only when its text changes, so an unchanged tree recompiles nothing.
#
# -DSOURCE_DIR=... -DOUTPUT=... -DVERSION=major.minor.patch -DSUPPORT_PHONE=... -DSUPPORT_URL=...
#
# Outside a git checkout (a source tarball) the commit comes from cmake/commit.txt, which
# "git archive" fills in (export-subst), and the build number is 0.

set(commit "")
set(build 0)
find_package(Git QUIET)
if(GIT_FOUND)
    execute_process(COMMAND ${GIT_EXECUTABLE} -C ${SOURCE_DIR} rev-parse --show-toplevel
        OUTPUT_VARIABLE top RESULT_VARIABLE rc OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    # A tarball unpacked inside some other repository must not take that one's commit.
    if(rc EQUAL 0)
        get_filename_component(top "${top}" REALPATH)
        get_filename_component(source "${SOURCE_DIR}" REALPATH)
    endif()
    if(rc EQUAL 0 AND top STREQUAL source)
        execute_process(COMMAND ${GIT_EXECUTABLE} -C ${SOURCE_DIR} rev-parse --short=7 HEAD
            OUTPUT_VARIABLE commit RESULT_VARIABLE rc OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
        if(NOT rc EQUAL 0)
            set(commit "")
        endif()
        execute_process(COMMAND ${GIT_EXECUTABLE} -C ${SOURCE_DIR} rev-list --count HEAD
            OUTPUT_VARIABLE count RESULT_VARIABLE rc OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
        if(rc EQUAL 0 AND count MATCHES "^[0-9]+$")
            set(build ${count})
        endif()
    endif()
endif()
if(commit STREQUAL "" AND EXISTS ${SOURCE_DIR}/cmake/commit.txt)
    file(STRINGS ${SOURCE_DIR}/cmake/commit.txt archived LIMIT_COUNT 1)
    if(archived MATCHES "^[0-9a-f]+$")
        set(commit ${archived})
    endif()
endif()
# The build number is the fourth 16-bit field of the version.
if(build GREATER 65535)
    set(build 65535)
endif()

string(REPLACE "." ";" parts "${VERSION}")
list(APPEND parts 0 0 0)
list(GET parts 0 major)
list(GET parts 1 minor)
list(GET parts 2 patch)

set(text "// Generated at build time by cmake/StampVersion.cmake; do not edit.
#pragma once
#define VZ800_VERSION_MAJOR ${major}
#define VZ800_VERSION_MINOR ${minor}
#define VZ800_VERSION_PATCH ${patch}
#define VZ800_VERSION_BUILD ${build}
#define VZ800_COMMIT \"${commit}\"
#define VZ800_SUPPORT_PHONE \"${SUPPORT_PHONE}\"
#define VZ800_SUPPORT_URL \"${SUPPORT_URL}\"
")
set(old "")
if(EXISTS ${OUTPUT})
    file(READ ${OUTPUT} old)
endif()
if(NOT old STREQUAL text)
    file(WRITE ${OUTPUT} "${text}")
endif()
