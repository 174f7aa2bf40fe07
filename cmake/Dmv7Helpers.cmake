# dmv7_test_code(<target>...)
#   Test code is compiled with light optimisation in every optimised build type: the
#   program's own code keeps the build type's flags, and a test's speed does not matter
#   but its compile time does (GCC at -O3 takes half again as long on a test file).
function(dmv7_test_code)
    foreach(_t IN LISTS ARGN)
        target_compile_options(${_t} PRIVATE $<$<NOT:$<CONFIG:Debug>>:-O1>)
    endforeach()
endfunction()

# dmv7_on_its_own(<source>...)
#   Compiles these sources of the current folder on their own in a unity build: they
#   have file-local names that a neighbour in their target also has, or (GCC's
#   -Wsubobject-linkage) a class with members of file-local types.
function(dmv7_on_its_own)
    set_source_files_properties(${ARGN} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

# dmv7_add_test(<name> SOURCES ... [LIBS ...])
#   A GoogleTest executable whose tests CTest discovers one by one. Its main
#   (tests/support/TestMain.cpp) takes the locale of the environment.
function(dmv7_add_test name)
    if(NOT DMV7_TESTS)
        return()
    endif()
    cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
    # The tests of the Qt window have a main built as Qt code is (CMakeLists.txt); both
    # mains have gtest and gmock (and Qt) precompiled for their tests.
    set(_main dmv7_test_main)
    if(dmv7_ui_qt IN_LIST T_LIBS)
        set(_main dmv7_test_main_qt)
    endif()
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock ${_main} Threads::Threads)
    target_precompile_headers(${name} REUSE_FROM ${_main})
    dmv7_test_code(${name})
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 120)
endfunction()

# dmv7_gcc12_false_warning(<test> <warning>...)
#   Turns these warnings off for that one test program with GCC 12, which reports them
#   falsely in std::string's inlined copies in some optimised tests, more of them once
#   the test's headers come precompiled.
function(dmv7_gcc12_false_warning name)
    if(TARGET ${name} AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU"
       AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
       AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
        list(TRANSFORM ARGN PREPEND -Wno-)
        target_compile_options(${name} PRIVATE ${ARGN})
    endif()
endfunction()

# dmv7_add_fuzzer(<name> SOURCES ... [LIBS ...])
#   A libFuzzer target, built with DMV7_FUZZ; scripts/check runs each for a bounded time.
#   With the tests, the same sources also make <name>_inputs, a test that feeds every
#   file of fuzz/seeds/<name>/ and fuzz/regressions/<name>/ once (fuzz/inputs_test.cpp).
function(dmv7_add_fuzzer name)
    cmake_parse_arguments(F "" "" "SOURCES;LIBS" ${ARGN})
    set(_seeds ${PROJECT_SOURCE_DIR}/fuzz/seeds/${name})
    if(NOT IS_DIRECTORY ${_seeds})
        message(FATAL_ERROR "fuzz target ${name} has no seed folder fuzz/seeds/${name}")
    endif()
    if(DMV7_FUZZ)
        add_executable(${name} ${F_SOURCES})
        target_link_libraries(${name} PRIVATE ${F_LIBS})
        target_link_options(${name} PRIVATE -fsanitize=fuzzer)
        set_property(GLOBAL APPEND PROPERTY DMV7_FUZZERS ${name})
    endif()
    if(DMV7_TESTS)
        add_executable(${name}_inputs ${F_SOURCES})
        target_link_libraries(${name}_inputs PRIVATE ${F_LIBS} dmv7_fuzz_inputs)
        add_test(NAME ${name}_inputs COMMAND ${name}_inputs --seeds=${_seeds}
            --regressions=${PROJECT_SOURCE_DIR}/fuzz/regressions/${name})
        set_tests_properties(${name}_inputs PROPERTIES TIMEOUT 120)
    endif()
endfunction()

# dmv7_add_bench(<name> SOURCES ... [LIBS ...])
function(dmv7_add_bench name)
    if(NOT DMV7_BENCH)
        return()
    endif()
    cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${B_SOURCES})
    target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark Threads::Threads)
endfunction()
