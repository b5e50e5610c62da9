# Helpers shared by every layer.

# Precompiled headers are shared. One of GCC's is 100 to 250 MB whatever it holds, so one per
# target made most of a build tree. A family's headers are compiled once, by a target that
# compiles nothing else, and its members reuse them (PRECOMPILE_HEADERS_REUSE_FROM). A member may
# define macros the family target does not (its Qt modules' QT_*_LIB) as long as the headers
# never mention them, and must define the family target's own ones alike: GCC checks both, and
# an unusable header is a -Winvalid-pch warning (an error under VZ800_WERROR), not a wrong build.

# vz800_pch_family(name HEADERS header... LIBS ...)
# The family target: its headers, compiled with the usage requirements of LIBS.
function(vz800_pch_family name)
    cmake_parse_arguments(F "" "" "HEADERS;LIBS" ${ARGN})
    # CMake places a target's precompiled headers only for a target with a source of its own.
    set(source ${CMAKE_CURRENT_BINARY_DIR}/${name}.cpp)
    file(CONFIGURE OUTPUT ${source} CONTENT "")
    add_library(${name} OBJECT ${source})
    set_target_properties(${name} PROPERTIES AUTOMOC OFF)
    target_link_libraries(${name} PRIVATE ${F_LIBS})
    target_precompile_headers(${name} PRIVATE ${F_HEADERS})
endfunction()

# The Qt headers every layer uses.
vz800_pch_family(vz800_pch_layer
    HEADERS <QString> <QStringList> <QByteArray> <QList> <vector>
    LIBS Qt6::Core)

# vz800_layer(name SOURCES ... PUBLIC_LIBS ... [PRIVATE_LIBS ...] [PCH header... | PCH_FROM target])
# One static library per layer. Its headers are included as "<layer>/Header.h": each layer
# exposes an include root of its own that holds only a link named after it to its folder, so a
# target sees a layer's headers only when it links that layer, and a wrong include fails to
# compile. A layer reuses the precompiled Qt headers every layer uses, or those of PCH_FROM (a
# target compiled with the same macros); a large layer whose sources share heavier headers
# names its own (PCH).
function(vz800_layer name)
    cmake_parse_arguments(L "" "PCH_FROM" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS;PCH" ${ARGN})
    add_library(vz800_${name} STATIC ${L_SOURCES})
    set(root ${CMAKE_BINARY_DIR}/include/${name})
    file(MAKE_DIRECTORY ${root})
    if(NOT EXISTS ${root}/${name})
        file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${name} SYMBOLIC)
    endif()
    target_include_directories(vz800_${name} PUBLIC ${root})
    target_link_libraries(vz800_${name} PUBLIC ${L_PUBLIC_LIBS} PRIVATE ${L_PRIVATE_LIBS})
    if(L_PCH)
        target_precompile_headers(vz800_${name} PRIVATE ${L_PCH})
    elseif(L_PCH_FROM)
        target_precompile_headers(vz800_${name} REUSE_FROM ${L_PCH_FROM})
    else()
        target_precompile_headers(vz800_${name} REUSE_FROM vz800_pch_layer)
    endif()
endfunction()

# vz800_test(name SOURCES ... LIBS ... [LABELS ...] [ENV ...])
# One GoogleTest executable per layer; ctest runs it as one test. Labels: "unit" (the default:
# fast, also run under the sanitizers), "gui" (widgets, offscreen), "gl" (OpenGL, run under
# Xvfb), "e2e" (simulator over a pty and a real database).
function(vz800_test name)
    cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS;ENV" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock)
    target_compile_definitions(${name} PRIVATE
        VZ800_DATA_DIR="${VZ800_DATA_DIR}"
        VZ800_BIN_DIR="${CMAKE_RUNTIME_OUTPUT_DIRECTORY}")
    add_dependencies(${name} vz800_data)
    # Tests are most of the compile time, and most of a test's time goes into the headers of
    # its family (tests/support).
    if("vz800_guitestsupport" IN_LIST T_LIBS)
        target_precompile_headers(${name} REUSE_FROM vz800_pch_guitest)
    else()
        target_precompile_headers(${name} REUSE_FROM vz800_pch_test)
    endif()
    add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
    if(NOT T_LABELS)
        set(T_LABELS unit)
    endif()
    if("unit" IN_LIST T_LABELS)
        add_dependencies(unit_tests ${name})
    endif()
    set_tests_properties(${name} PROPERTIES LABELS "${T_LABELS}"
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;${T_ENV}")
endfunction()
