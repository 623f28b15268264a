# Tests:
#
#   tessarin_add_test(NAME name SOURCES a.cpp b.cpp LIBS lib1 lib2 [QT]
#                     [DEPENDS program ...])
#
# builds one GoogleTest executable and registers its tests with CTest.  With QT
# the executable gets a main() that runs a QApplication (offscreen in the test
# script), so tests may use widgets, timers and D-Bus, and the Qt test support
# (testing/support); without it the plain GoogleTest main and the standard
# library test support are used. DEPENDS names the programs that the tests
# start, so that they are built first. Tests read only files of the repository
# (testing/data, golden files beside the tests) and of the build.
if(TESSARIN_BUILD_TESTS)
  enable_testing()
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()

function(tessarin_add_test)
  cmake_parse_arguments(PARSE_ARGV 0 T "QT" "NAME" "SOURCES;LIBS;DEPENDS")
  _tessarin_refuse_unknown_arguments(tessarin_add_test T "SOURCES;LIBS;DEPENDS")
  if(NOT T_NAME)
    message(FATAL_ERROR "tessarin_add_test: NAME is missing")
  endif()
  if(NOT TESSARIN_BUILD_TESTS)
    return()
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gmock)
  if(T_QT)
    target_link_libraries(${T_NAME} PRIVATE tessarin_qt_test_main)
  else()
    target_link_libraries(${T_NAME} PRIVATE tessarin_test_support GTest::gtest_main)
  endif()
  _tessarin_use_qt(${T_NAME} "${T_QT}")
  _tessarin_speed_up_build(${T_NAME} "${T_QT}" TRUE)
  target_compile_definitions(${T_NAME} PRIVATE TESSARIN_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  if(T_DEPENDS)
    add_dependencies(${T_NAME} ${T_DEPENDS})
  endif()
  gtest_discover_tests(${T_NAME} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       PROPERTIES TIMEOUT 120)
endfunction()
