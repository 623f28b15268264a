# One helper per kind of target, so that every target of a kind is built the
# same way:
#
#   tessarin_add_library(name SHARED|STATIC [QT] [INCLUDE_DIR dir]
#                        [SOURCES ...])
#   tessarin_add_executable(name [QT] SOURCES ... [LIBS ...])
#   tessarin_add_benchmark(name [QT] SOURCES ... LIBS ... [DEPENDS ...])
#   tessarin_add_fuzzer(name SOURCES ... [LIBS ...])
#   tessarin_add_test(...)                       see TessarinTesting.cmake
#
# Every helper refuses an argument it does not know: a misspelt keyword fails
# the configure instead of building something else than was asked for.
#
# A library's folder is its include root (unless INCLUDE_DIR names another
# folder): its headers lie in a folder of its name below it and are included
# as "<name>/<file>.h", and nothing of another library lies below it, so that
# no other library's header resolves through it.
#
# QT runs moc and uic for the target (the generated layouts are public, the
# headers include them) and forbids connections without a context object
# (QT_NO_CONTEXTLESS_CONNECT, honoured from Qt 6.7 on): a lambda connected
# without one outlives the object it captures. Targets without QT run neither,
# which keeps the engine's build free of Qt.
#
# A SHARED library exports only what is marked with <NAME>_EXPORT, from the
# generated "<folder>/<name>_export.h": a class, function or variable that
# another library, program or test uses carries the mark, everything else is
# hidden. There is no shared library that exports everything: its users would
# bind to its internals, and its size and load time grow with them.
include(GenerateExportHeader)

# Fails the configure on arguments that the helper did not parse, on keywords
# given without a value, and on a word in capitals among the values of a list
# (`multi_keywords`), which is a misspelt keyword swallowed by the list before
# it: sources are file names, libraries and programs are target names.
function(_tessarin_refuse_unknown_arguments helper prefix multi_keywords)
  set(unknown ${${prefix}_UNPARSED_ARGUMENTS})
  foreach(keyword IN LISTS multi_keywords)
    foreach(value IN LISTS ${prefix}_${keyword})
      if(value MATCHES "^[A-Z][A-Z0-9_]*$")
        list(APPEND unknown ${value})
      endif()
    endforeach()
  endforeach()
  if(unknown)
    list(JOIN unknown " " unknown)
    message(FATAL_ERROR "${helper}: unknown argument(s): ${unknown}")
  endif()
  if(${prefix}_KEYWORDS_MISSING_VALUES)
    list(JOIN ${prefix}_KEYWORDS_MISSING_VALUES " " missing)
    message(FATAL_ERROR "${helper}: ${missing} given without a value")
  endif()
endfunction()

function(_tessarin_use_qt target use_qt)
  if(use_qt)
    set_target_properties(${target} PROPERTIES AUTOMOC ON AUTOUIC ON)
    _tessarin_speed_up_moc(${target})
    target_compile_definitions(${target} PRIVATE QT_NO_CONTEXTLESS_CONNECT)
  else()
    set_target_properties(${target} PROPERTIES AUTOMOC OFF AUTOUIC OFF)
  endif()
endfunction()

# Hides every symbol of the shared library `name` that is not marked with
# <NAME>_EXPORT, and generates "<folder>/<name>_export.h" with the mark.
function(_tessarin_export_only_marked name)
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  string(TOUPPER ${name} upper)
  generate_export_header(${name}
    EXPORT_MACRO_NAME ${upper}_EXPORT
    EXPORT_FILE_NAME ${CMAKE_CURRENT_BINARY_DIR}/export/${folder}/${name}_export.h)
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_BINARY_DIR}/export)
  set_target_properties(${name} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
endfunction()

function(tessarin_add_library name)
  cmake_parse_arguments(PARSE_ARGV 1 L "SHARED;STATIC;QT" "INCLUDE_DIR" "SOURCES")
  _tessarin_refuse_unknown_arguments(tessarin_add_library L "SOURCES")
  if(L_SHARED STREQUAL L_STATIC)
    message(FATAL_ERROR "tessarin_add_library(${name}): give exactly one of SHARED and STATIC")
  endif()
  if(L_SHARED)
    add_library(${name} SHARED ${L_SOURCES})
  else()
    add_library(${name} STATIC ${L_SOURCES})
  endif()
  if(NOT L_INCLUDE_DIR)
    set(L_INCLUDE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  target_include_directories(${name} PUBLIC ${L_INCLUDE_DIR})
  _tessarin_use_qt(${name} "${L_QT}")
  if(L_QT)
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_BINARY_DIR}/${name}_autogen/include)
  endif()
  if(L_SHARED)
    _tessarin_export_only_marked(${name})
  endif()
  # After the visibility, which decides the precompiled header under clang.
  _tessarin_speed_up_build(${name} "${L_QT}" FALSE)
endfunction()

function(tessarin_add_executable name)
  cmake_parse_arguments(PARSE_ARGV 1 E "QT" "" "SOURCES;LIBS")
  _tessarin_refuse_unknown_arguments(tessarin_add_executable E "SOURCES;LIBS")
  add_executable(${name} ${E_SOURCES})
  target_link_libraries(${name} PRIVATE ${E_LIBS})
  _tessarin_use_qt(${name} "${E_QT}")
  _tessarin_speed_up_build(${name} "${E_QT}" FALSE)
endfunction()

if(TESSARIN_BUILD_BENCHMARKS)
  find_package(benchmark REQUIRED)
endif()

function(tessarin_add_benchmark name)
  cmake_parse_arguments(PARSE_ARGV 1 B "QT" "" "SOURCES;LIBS;DEPENDS")
  _tessarin_refuse_unknown_arguments(tessarin_add_benchmark B "SOURCES;LIBS;DEPENDS")
  if(NOT TESSARIN_BUILD_BENCHMARKS)
    return()
  endif()
  set(qt)
  if(B_QT)
    set(qt QT)
  endif()
  tessarin_add_executable(${name} ${qt} SOURCES ${B_SOURCES} LIBS ${B_LIBS} benchmark::benchmark)
  if(B_DEPENDS)
    add_dependencies(${name} ${B_DEPENDS})
  endif()
endfunction()

# A libFuzzer target (TESSARIN_BUILD_FUZZERS, clang), built with the
# sanitizers, and part of the target `fuzzers`, which builds every fuzzer and
# only what they need (scripts/build-fuzzers).
if(TESSARIN_BUILD_FUZZERS)
  add_custom_target(fuzzers)
endif()

function(tessarin_add_fuzzer name)
  cmake_parse_arguments(PARSE_ARGV 1 F "" "" "SOURCES;LIBS")
  _tessarin_refuse_unknown_arguments(tessarin_add_fuzzer F "SOURCES;LIBS")
  if(NOT TESSARIN_BUILD_FUZZERS)
    return()
  endif()
  add_executable(${name} ${F_SOURCES})
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  set_target_properties(${name} PROPERTIES AUTOMOC OFF AUTOUIC OFF)
  add_dependencies(fuzzers ${name})
endfunction()
