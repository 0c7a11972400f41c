include(GoogleTest)

# tavo_add_test(NAME SOURCES a.cpp b.cpp LIBS lib1 lib2 [LABELS l] [ENV "K=V" ...] [TIMEOUT s])
# One GoogleTest executable; every TEST becomes its own ctest case. Widget tests run offscreen.
function(tavo_add_test name)
    cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS;LABELS;ENV" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    tavo_warnings(${name})
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 120)
    endif()
    # gtest_discover_tests flattens a multi-value ENVIRONMENT property, so the environment travels as a
    # launcher (`cmake -E env K=V ... test`) that wraps both discovery and every test run.
    set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR
        "${CMAKE_COMMAND};-E;env;QT_QPA_PLATFORM=offscreen;TAVO_BIN_DIR=${CMAKE_BINARY_DIR}/bin;TAVO_SOURCE_DIR=${CMAKE_SOURCE_DIR};LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp;${T_ENV}")
    list(JOIN T_LABELS "\\;" labels)
    gtest_discover_tests(${name}
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 60
        PROPERTIES LABELS "${labels}" TIMEOUT ${T_TIMEOUT})
endfunction()
