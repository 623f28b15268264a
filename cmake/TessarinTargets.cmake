# One helper per kind of target, so that every target of a kind is built the
# same way:
#
#   tessarin_add_library(name SHARED|STATIC [QT] [EXPORT_HEADER]
#                        [INCLUDE_DIR dir] [SOURCES ...])
#   tessarin_add_executable(name [QT] SOURCES ... [LIBS ...])
#   tessarin_add_benchmark(name [QT] SOURCES ... LIBS ... [DEPENDS ...])
#   tessarin_add_test(...)                       see TessarinTesting.cmake
#
# A library's headers are included as "<its folder>/<file>.h", from the folder
# above it, unless INCLUDE_DIR names another folder.
#
# QT runs moc and uic for the target (the generated layouts are public, the
# headers include them) and forbids connections without a context object
# (QT_NO_CONTEXTLESS_CONNECT, honoured from Qt 6.7 on): a lambda connected
# without one outlives the object it captures. Targets without QT run neither,
# which keeps the engine's build free of Qt.
#
# EXPORT_HEADER (shared libraries) hides every symbol not marked with
# <NAME>_EXPORT and generates "<folder>/<name>_export.h" with that mark.
include(GenerateExportHeader)

function(_tessarin_use_qt target use_qt)
  if(use_qt)
    set_target_properties(${target} PROPERTIES AUTOMOC ON AUTOUIC ON)
    target_compile_definitions(${target} PRIVATE QT_NO_CONTEXTLESS_CONNECT)
  else()
    set_target_properties(${target} PROPERTIES AUTOMOC OFF AUTOUIC OFF)
  endif()
endfunction()

function(tessarin_add_library name)
  cmake_parse_arguments(L "SHARED;STATIC;QT;EXPORT_HEADER" "INCLUDE_DIR" "SOURCES" ${ARGN})
  if(L_SHARED)
    add_library(${name} SHARED ${L_SOURCES})
  else()
    add_library(${name} STATIC ${L_SOURCES})
  endif()
  if(NOT L_INCLUDE_DIR)
    set(L_INCLUDE_DIR ${CMAKE_CURRENT_SOURCE_DIR}/..)
  endif()
  target_include_directories(${name} PUBLIC ${L_INCLUDE_DIR})
  _tessarin_use_qt(${name} "${L_QT}")
  if(L_QT)
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_BINARY_DIR}/${name}_autogen/include)
  endif()
  if(L_EXPORT_HEADER)
    get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
    string(TOUPPER ${name} upper)
    generate_export_header(${name}
      EXPORT_MACRO_NAME ${upper}_EXPORT
      EXPORT_FILE_NAME ${CMAKE_CURRENT_BINARY_DIR}/export/${folder}/${name}_export.h)
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_BINARY_DIR}/export)
    set_target_properties(${name} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  endif()
endfunction()

function(tessarin_add_executable name)
  cmake_parse_arguments(E "QT" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${E_SOURCES})
  target_link_libraries(${name} PRIVATE ${E_LIBS})
  _tessarin_use_qt(${name} "${E_QT}")
endfunction()

if(TESSARIN_BUILD_BENCHMARKS)
  find_package(benchmark REQUIRED)
endif()

function(tessarin_add_benchmark name)
  if(NOT TESSARIN_BUILD_BENCHMARKS)
    return()
  endif()
  cmake_parse_arguments(B "QT" "" "SOURCES;LIBS;DEPENDS" ${ARGN})
  set(qt)
  if(B_QT)
    set(qt QT)
  endif()
  tessarin_add_executable(${name} ${qt} SOURCES ${B_SOURCES} LIBS ${B_LIBS} benchmark::benchmark)
  if(B_DEPENDS)
    add_dependencies(${name} ${B_DEPENDS})
  endif()
endfunction()
