# Runs the version stamp on a source tree without a git checkout of its own, as unpacked from a
# tarball inside the build folder (which itself lies in a checkout, whose commit must not be
# taken): with the commit that "git archive" writes into cmake/commit.txt, and with the file
# as it stands in the repository.

function(stamp commit_text out)
    set(src ${WORK}/fonte)
    file(REMOVE_RECURSE ${WORK})
    file(MAKE_DIRECTORY ${src}/cmake)
    file(WRITE ${src}/cmake/commit.txt "${commit_text}\n")
    execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${src} -DOUTPUT=${WORK}/VersionStamp.h
                            -DVERSION=2.3.4 "-DSUPPORT_PHONE=(81) 3000-0000"
                            -DSUPPORT_URL=www.exemplo.com.br -P ${SCRIPT}
                    RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "the stamp script failed: ${rc}")
    endif()
    file(READ ${WORK}/VersionStamp.h text)
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

function(expect text wanted)
    string(FIND "${text}" "${wanted}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "missing \"${wanted}\" in:\n${text}")
    endif()
endfunction()

stamp("4f2a9c1" archived)
expect("${archived}" "#define VZ800_VERSION_MAJOR 2\n")
expect("${archived}" "#define VZ800_VERSION_MINOR 3\n")
expect("${archived}" "#define VZ800_VERSION_PATCH 4\n")
expect("${archived}" "#define VZ800_VERSION_BUILD 0\n")
expect("${archived}" "#define VZ800_COMMIT \"4f2a9c1\"\n")
expect("${archived}" "#define VZ800_SUPPORT_PHONE \"(81) 3000-0000\"\n")

stamp("$Format:%h$" plain)
expect("${plain}" "#define VZ800_COMMIT \"\"\n")
expect("${plain}" "#define VZ800_VERSION_BUILD 0\n")
