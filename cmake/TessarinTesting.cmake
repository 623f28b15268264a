# Tests:
#
#   tessarin_add_test(NAME name SOURCES a.cpp b.cpp LIBS lib1 lib2 [QT]
#                     [DEPENDS program ...] [TIME_LIMIT seconds])
#
# builds one GoogleTest executable and registers its tests with CTest, each
# in a process of its own, and the program whole in one process as
# <name>.WholeInOneProcess. It is the only way to declare a test program: an
# executable that links GoogleTest and was declared otherwise (so that none
# of its tests, or not the whole program, would run) fails the configure,
# which names it. With QT
# the executable gets a main() that runs a QApplication (offscreen in the test
# script), so tests may use widgets, timers and D-Bus, and the Qt test support
# (testing/support); without it the plain GoogleTest main and the standard
# library test support are used. DEPENDS names the programs that the tests
# start, so that they are built first. TIME_LIMIT is each test's limit in
# seconds (120 unless given): a test whose fault is a hang sets it tight.
# Tests read only files of the repository (testing/data, golden files beside
# the tests) and of the build.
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
  cmake_parse_arguments(PARSE_ARGV 0 T "QT" "NAME;TIME_LIMIT" "SOURCES;LIBS;DEPENDS")
  _tessarin_refuse_unknown_arguments(tessarin_add_test T "SOURCES;LIBS;DEPENDS")
  _tessarin_require_name(tessarin_add_test T)
  if(NOT TESSARIN_BUILD_TESTS)
    return()
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  set_target_properties(${T_NAME} PROPERTIES TESSARIN_TEST_PROGRAM TRUE)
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
  if(NOT T_TIME_LIMIT)
    set(T_TIME_LIMIT 120)
  endif()
  gtest_discover_tests(${T_NAME} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       PROPERTIES TIMEOUT ${T_TIME_LIMIT})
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

# The targets of `folder` and of the folders below it.
function(_tessarin_targets_below folder result)
  get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subfolders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
  foreach(subfolder IN LISTS subfolders)
    _tessarin_targets_below(${subfolder} below)
    list(APPEND targets ${below})
  endforeach()
  set(${result} ${targets} PARENT_SCOPE)
endfunction()

# Whether `target` links GoogleTest, itself or through the libraries it links.
function(_tessarin_links_googletest target result)
  set(todo ${target})
  set(seen)
  set(links FALSE)
  while(todo AND NOT links)
    list(POP_FRONT todo current)
    if(current IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${current})
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" current "${current}")
    if(current MATCHES "^(GTest::|gtest|gmock|-lgtest|-lgmock)|/lib(gtest|gmock)[^/]*$")
      set(links TRUE)
    elseif(TARGET ${current})
      get_target_property(type ${current} TYPE)
      set(properties INTERFACE_LINK_LIBRARIES)
      if(NOT type STREQUAL "INTERFACE_LIBRARY")
        list(APPEND properties LINK_LIBRARIES)
      endif()
      foreach(property IN LISTS properties)
        get_target_property(libraries ${current} ${property})
        if(libraries)
          list(APPEND todo ${libraries})
        endif()
      endforeach()
    endif()
  endwhile()
  set(${result} ${links} PARENT_SCOPE)
endfunction()

# Fails the configure on every executable that links GoogleTest but was not
# declared through tessarin_add_test: its tests would not be registered as
# the others are, or the program not run whole.
function(_tessarin_refuse_undeclared_test_programs)
  _tessarin_targets_below(${CMAKE_SOURCE_DIR} targets)
  set(undeclared)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    get_target_property(declared ${target} TESSARIN_TEST_PROGRAM)
    if(type STREQUAL "EXECUTABLE" AND NOT declared)
      _tessarin_links_googletest(${target} links)
      if(links)
        list(APPEND undeclared ${target})
      endif()
    endif()
  endforeach()
  if(undeclared)
    list(JOIN undeclared ", " names)
    message(FATAL_ERROR "test programs not declared through tessarin_add_test: ${names}")
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _tessarin_refuse_undeclared_test_programs)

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
