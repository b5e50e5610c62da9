# Helpers shared by every layer.

# vz800_layer(name SOURCES ... PUBLIC_LIBS ... [PRIVATE_LIBS ...] [PCH header...])
# One static library per layer. Its headers are included as "<layer>/Header.h": each layer
# exposes an include root of its own that holds only a link named after it to its folder, so a
# target sees a layer's headers only when it links that layer, and a wrong include fails to
# compile. The Qt headers every layer uses are precompiled unless the layer names its own.
function(vz800_layer name)
    cmake_parse_arguments(L "" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS;PCH" ${ARGN})
    add_library(vz800_${name} STATIC ${L_SOURCES})
    set(root ${CMAKE_BINARY_DIR}/include/${name})
    file(MAKE_DIRECTORY ${root})
    if(NOT EXISTS ${root}/${name})
        file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${name} SYMBOLIC)
    endif()
    target_include_directories(vz800_${name} PUBLIC ${root})
    target_link_libraries(vz800_${name} PUBLIC ${L_PUBLIC_LIBS} PRIVATE ${L_PRIVATE_LIBS})
    if(NOT L_PCH)
        set(L_PCH <QString> <QStringList> <QByteArray> <QList> <vector>)
    endif()
    target_precompile_headers(vz800_${name} PRIVATE ${L_PCH})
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
    # Tests are most of the compile time, and most of a test's time goes into these headers.
    set(pch <gtest/gtest.h> <QString> <QStringList> <QByteArray> <QDir> <QFile> <vector> <memory>
        <functional>)
    if("vz800_guitestsupport" IN_LIST T_LIBS)
        list(APPEND pch <QApplication> <QWidget> <QLabel> <QPushButton> <QLineEdit> <QComboBox>
            <QtTest/QTest> [["GuiDriver.h"]] [["ScriptedMessageService.h"]])
    endif()
    target_precompile_headers(${name} PRIVATE ${pch})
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
