# Warnings, sanitizers and the helpers that make targets.

# lum_warnings: the warnings every target of the project is built with. It is
# linked to each library and program automatically at the end of the top
# CMakeLists (lum_link_warnings_everywhere), so a new target needs no edit;
# linking it by hand as well does no harm.
add_library(lum_warnings INTERFACE)
target_compile_options(lum_warnings INTERFACE -Wall -Wextra -Wpedantic)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # GCC 12 warns falsely about std::string copies at -O2 (PR 105651).
  target_compile_options(lum_warnings INTERFACE -Wno-restrict)
endif()
if(LUM_WERROR)
  # The test command turns warnings into errors; a plain build only reports them,
  # so a newer compiler's new warning never stops someone building the program.
  target_compile_options(lum_warnings INTERFACE -Werror)
endif()

# What the test command builds with to take less time; neither changes what
# is checked. Line tables only: a stack trace (sanitizers, a debugger's
# backtrace) keeps function, file and line, but the variables' descriptions
# go; GCC's -O2 then compiles a fifth faster and the objects are a quarter
# of the size. lld links several times faster than GNU ld.
option(LUM_LINE_TABLES_ONLY "Debug information for stack traces only (file and line), no variables" OFF)
option(LUM_LLD "Link with LLVM's lld" OFF)
if(LUM_LINE_TABLES_ONLY)
  # After the build type's -g on each command line, so this level holds.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    add_compile_options(-gline-tables-only)
  else()
    add_compile_options(-g1)
  endif()
endif()
if(LUM_LLD)
  add_link_options(-fuse-ld=lld)
endif()

if(LUM_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

if(LUM_TSAN)
  if(LUM_SANITIZE)
    message(FATAL_ERROR "LUM_TSAN and LUM_SANITIZE cannot be combined: build them in two folders")
  endif()
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

if(LUM_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "LUM_FUZZ needs clang: configure with -DCMAKE_CXX_COMPILER=clang++")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# lum_test_code(TARGET): how test code is compiled. A precompiled header is
# reused only by code compiled with the same flags, so the test binaries and
# the targets that make their precompiled headers (tests/CMakeLists.txt) all
# take them from here.
function(lum_test_code target)
  target_link_libraries(${target} PRIVATE lum_warnings GTest::gtest GTest::gmock)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  # -fPIC as Qt's own headers demand it, so that one precompiled header fits
  # the tests with widgets and those without.
  target_compile_options(${target} PRIVATE -O0 -fPIC)
  # Tests find their data files through LUM_TEST_DATA_DIR.
  target_compile_definitions(${target} PRIVATE LUM_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data")
endfunction()

# lum_add_test(NAME [QT] SOURCES sources... LIBS libs...): one GoogleTest
# binary under CTest; QT for tests that need a QApplication (widgets).
# Test binaries are named after what they test, with one suffix: <library>_tests,
# the library's name without its lum_ prefix (link_window_tests for
# lum_link_window); benchmarks likewise <library>_bench.
#
# The test code itself is compiled without optimisation: its own speed does not
# matter, and -O0 halves the compile time of large tables of cases; the code
# under test keeps the build type's flags. Every test binary reuses one
# precompiled header of GoogleTest's (lum_test_headers, made in tests/). A QT
# test takes its main with the QApplication (tests/support/qt_test_main.cpp)
# from one object library built once, and reuses the precompiled header that
# holds Qt's widget headers as well.
function(lum_add_test name)
  if(NOT name MATCHES "_tests$" OR name MATCHES "^lum_")
    message(FATAL_ERROR "test binary ${name}: name it <library>_tests, without lum_")
  endif()
  cmake_parse_arguments(ARG "QT" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  lum_test_code(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest_main)
  if(ARG_QT)
    target_link_libraries(${name} PRIVATE lum_qt_test_main Qt6::Widgets Qt6::Test)
    target_precompile_headers(${name} REUSE_FROM lum_qt_test_headers)
  else()
    target_precompile_headers(${name} REUSE_FROM lum_test_headers)
  endif()
  set_property(GLOBAL APPEND PROPERTY LUM_TEST_TARGETS ${name})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# lum_add_fuzzer(NAME sources... LIBS libs...): one libFuzzer target.
function(lum_add_fuzzer name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} lum_warnings)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set_property(GLOBAL APPEND PROPERTY LUM_FUZZ_TARGETS ${name})
endfunction()

# Links lum_warnings to every library and program defined under dir and its
# subfolders that does not link it yet. The link property is appended
# directly, so targets written with either form of target_link_libraries
# take it.
function(lum_link_warnings_everywhere dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
      get_target_property(links ${target} LINK_LIBRARIES)
      if(NOT links OR NOT "lum_warnings" IN_LIST links)
        set_property(TARGET ${target} APPEND PROPERTY LINK_LIBRARIES lum_warnings)
      endif()
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    lum_link_warnings_everywhere(${subdir})
  endforeach()
endfunction()
