# Tests:
#
#   tessarin_add_test(NAME name SOURCES a.cpp b.cpp LIBS lib1 lib2 [QT]
#                     [DEPENDS program ...])
#
# builds one GoogleTest executable and registers its tests with CTest, each
# in a process of its own, and the program whole in one process as
# <name>.WholeInOneProcess.  With QT
# the executable gets a main() that runs a QApplication (offscreen in the test
# script), so tests may use widgets, timers and D-Bus, and the Qt test support
# (testing/support); without it the plain GoogleTest main and the standard
# library test support are used. DEPENDS names the programs that the tests
# start, so that they are built first. Tests read only files of the repository
# (testing/data, golden files beside the tests) and of the build.
#
#   tessarin_add_test_support(NAME name [QT] [SOURCES ...] LIBS ...)
#
# makes the fixtures in the calling folder's tests/ a library for the tests of
# other folders: they link it and include its headers by their file names
# (tests/ is its include folder), and its sources compile once instead of once
# in every test program. Without a .cpp among SOURCES the library is its
# headers only, and the headers given (those with Q_OBJECT) go to moc in each
# test that links it.
# GoogleTest's printers for Qt's values, found before GoogleTest's own empty
# file of that name by the tests with Qt (and their precompiled header).
set(TESSARIN_QT_TEST_PRINTERS ${CMAKE_CURRENT_LIST_DIR}/../testing/printers)
cmake_path(NORMAL_PATH TESSARIN_QT_TEST_PRINTERS)

if(TESSARIN_BUILD_TESTS)
  enable_testing()
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()

macro(_tessarin_require_name helper prefix)
  if(NOT ${prefix}_NAME)
    message(FATAL_ERROR "${helper}: NAME is missing")
  endif()
endmacro()

function(tessarin_add_test)
  cmake_parse_arguments(PARSE_ARGV 0 T "QT" "NAME" "SOURCES;LIBS;DEPENDS")
  _tessarin_refuse_unknown_arguments(tessarin_add_test T "SOURCES;LIBS;DEPENDS")
  _tessarin_require_name(tessarin_add_test T)
  if(NOT TESSARIN_BUILD_TESTS)
    return()
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gmock)
  if(T_QT)
    target_link_libraries(${T_NAME} PRIVATE tessarin_qt_test_main)
  else()
    target_link_libraries(${T_NAME} PRIVATE tessarin_test_support tessarin_test_main)
  endif()
  _tessarin_use_qt(${T_NAME} "${T_QT}")
  target_compile_options(${T_NAME} PRIVATE ${TESSARIN_TEST_CODE_OPTIONS})
  _tessarin_speed_up_build(${T_NAME} "${T_QT}" TRUE)
  target_compile_definitions(${T_NAME} PRIVATE TESSARIN_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  if(T_DEPENDS)
    add_dependencies(${T_NAME} ${T_DEPENDS})
  endif()
  gtest_discover_tests(${T_NAME} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       PROPERTIES TIMEOUT 120)
  # The program once more whole, in one process, as a developer runs it: a
  # test that leaves state behind fails a test after it here, or one that
  # needs another's leftovers. Registered as the discovered tests are (a
  # file that CTest includes), so that a folder that gates those gates it too.
  # No output reads as a skip here, so a skip leaves the program's other
  # tests counted.
  set(whole ${CMAKE_CURRENT_BINARY_DIR}/${T_NAME}_whole.cmake)
  file(GENERATE OUTPUT ${whole} CONTENT
       "add_test([=[${T_NAME}.WholeInOneProcess]=] [=[$<TARGET_FILE:${T_NAME}>]=])\n\
set_tests_properties([=[${T_NAME}.WholeInOneProcess]=] PROPERTIES TIMEOUT 600)\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${whole})
endfunction()

function(tessarin_add_test_support)
  cmake_parse_arguments(PARSE_ARGV 0 S "QT" "NAME" "SOURCES;LIBS")
  _tessarin_refuse_unknown_arguments(tessarin_add_test_support S "SOURCES;LIBS")
  _tessarin_require_name(tessarin_add_test_support S)
  if(NOT TESSARIN_BUILD_TESTS)
    return()
  endif()
  set(support tessarin_test_support)
  if(S_QT)
    set(support tessarin_qt_test_support)
  endif()
  set(compiled ${S_SOURCES})
  list(FILTER compiled INCLUDE REGEX "\\.cpp$")
  if(NOT compiled)
    add_library(${S_NAME} INTERFACE)
    # Headers that moc must see are compiled in the tests that include them.
    list(TRANSFORM S_SOURCES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
    target_sources(${S_NAME} INTERFACE ${S_SOURCES})
    target_include_directories(${S_NAME} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR}/tests)
    target_link_libraries(${S_NAME} INTERFACE ${S_LIBS} ${support} GTest::gmock)
    return()
  endif()
  set(qt)
  if(S_QT)
    set(qt QT)
  endif()
  tessarin_add_library(${S_NAME} STATIC ${qt} INCLUDE_DIR ${CMAKE_CURRENT_SOURCE_DIR}/tests SOURCES ${S_SOURCES})
  target_link_libraries(${S_NAME} PUBLIC ${S_LIBS} ${support} GTest::gmock)
endfunction()
