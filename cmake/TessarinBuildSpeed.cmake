# What keeps a cold build short without making an incremental one slower
# (scripts/build-speed measures it):
#
# - Precompiled headers, one per kind of target and shared by every target of
#   that kind (REUSE_FROM): the standard library for code without Qt, Qt and
#   the standard library for code with Qt, and each of these with GoogleTest for
#   the tests. A precompiled header of Qt is large; made once per target it
#   costs as much as it saves, shared it is made four times in all (six
#   under clang, see _tessarin_speed_up_build).
# - clang when CC and CXX name it (scripts/configure): it reads a precompiled
#   header lazily, where GCC loads all of it into every compile and, at the
#   end of each file, instantiates every template that the header's inline
#   functions use (an empty file with the tests' Qt header: 1.3 s of CPU on a
#   quiet machine, most of it that instantiation, against 0.5 s); a cold
#   build takes two thirds of the CPU. GCC maps the header copy-on-write at
#   its own address and writes to about half its pages (24,000 page faults
#   for an empty file; a header of QtCore alone still makes 20,000), and on a
#   virtual machine each fault is dear.
# - Unity builds in small batches: a batch parses the headers once for a few
#   files, and a change to one file recompiles a batch that is about as quick as
#   that file alone was without the shared header.
# - lld where it is installed: it links several times faster than ld.bfd.
# - TESSARIN_DEBUG_INFO=lines (scripts/test): line tables only, enough for
#   backtraces with functions, files and lines, at a fraction of the compile
#   time, link time and size of full debug information.
# - Test code optimized for debugging (-Og, TESSARIN_TEST_CODE_OPTIONS): the
#   code under test compiles as it ships, the tests' own files do not need -O2.
# - moc without the compiler's own include folders, and the empty moc file of
#   a target with nothing to moc compiled without the shared header
#   (_tessarin_speed_up_moc).
#
# GCC uses a precompiled header only where it was made with the same code
# generation flags and with no macro the using file lacks, so the headers are
# made with nothing but the flags every user of them has: position-independent
# code (executables too, which Qt asks for anyway), the build type's flags and,
# for Qt, QtCore's definitions. -Winvalid-pch names every file that falls back
# to parsing the headers. Clang fails such a file instead of falling back.

option(TESSARIN_UNITY_BUILD "Compile the sources of a target in small batches" ON)
# Clang refuses a precompiled header made with other sanitizer flags than the
# file that uses it, and the fuzzers' build instruments the engine: that build
# goes without them. (Other visibility clang refuses too; see
# _tessarin_speed_up_build.)
if(TESSARIN_BUILD_FUZZERS)
  set(_tessarin_share_headers OFF)
else()
  set(_tessarin_share_headers ON)
endif()
option(TESSARIN_PRECOMPILED_HEADERS "Share precompiled headers between targets" ${_tessarin_share_headers})
set(TESSARIN_DEBUG_INFO full CACHE STRING "Debug information of RelWithDebInfo: full or lines")
set_property(CACHE TESSARIN_DEBUG_INFO PROPERTY STRINGS full lines)

# A test runs its own code once and waits on the files, processes and bus of
# the code under test, which keeps the build type's optimization. At -O2 the
# tests' own files, long GoogleTest functions, took 40 % more CPU to compile
# than at -Og (584 against 412 s of a cold build), and -Og keeps what a
# debugger shows of a failing test readable.
set(TESSARIN_TEST_CODE_OPTIONS $<$<NOT:$<CONFIG:Debug>>:-Og>)

if(TESSARIN_DEBUG_INFO STREQUAL "lines")
  add_compile_options($<$<CONFIG:RelWithDebInfo>:-g1>)
elseif(NOT TESSARIN_DEBUG_INFO STREQUAL "full")
  message(FATAL_ERROR "TESSARIN_DEBUG_INFO is full or lines, not ${TESSARIN_DEBUG_INFO}")
endif()

# Four files to a batch: measured on the feature windows, a batch of four with
# the precompiled header compiles in about the time one of its files took
# alone without it, and in a third of the time the four took one by one.
set(CMAKE_UNITY_BUILD ${TESSARIN_UNITY_BUILD})
set(CMAKE_UNITY_BUILD_BATCH_SIZE 4)
if(TESSARIN_UNITY_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # Included into a batch, a source file counts as a header to GCC, which then
  # warns about every test fixture in an anonymous namespace.
  add_compile_options(-Wno-subobject-linkage)
endif()

# A program is linked again when its own objects change, not whenever a shared
# library it links does: the library is loaded at run time, and a change to
# what a library offers comes through a header, which rebuilds the program's
# objects. Touching one feature file then relinks its library, not the two
# dozen test programs above it.
set(CMAKE_LINK_DEPENDS_NO_SHARED ON)

find_program(TESSARIN_LLD ld.lld)
if(TESSARIN_LLD)
  add_link_options(-fuse-ld=lld)
endif()

set(_tessarin_pch_std
  <algorithm> <array> <cstdint> <cstring> <filesystem> <functional> <map>
  <memory> <optional> <string> <string_view> <utility> <vector>)
# The Qt headers the code includes most, and the widget headers below them.
set(_tessarin_pch_qt
  ${_tessarin_pch_std}
  <QByteArray> <QCoreApplication> <QDateTime> <QDir> <QFile> <QFileInfo>
  <QHash> <QList> <QObject> <QPointer> <QRegularExpression> <QString>
  <QStringList> <QTimer> <QVariant>
  <QIcon> <QImage> <QPainter>
  <QApplication> <QHeaderView> <QLabel> <QLineEdit> <QPushButton> <QWidget>)
set(_tessarin_pch_gtest <gmock/gmock.h> <gtest/gtest.h>)

# The include folders of the widget headers, for users of the Qt header that
# link QtCore only.
set(_tessarin_pch_qt_includes
  $<TARGET_PROPERTY:Qt6::Gui,INTERFACE_INCLUDE_DIRECTORIES>
  $<TARGET_PROPERTY:Qt6::Widgets,INTERFACE_INCLUDE_DIRECTORIES>)

# Makes the precompiled header `name`: Qt and the standard library (QT) or the
# standard library only, with GoogleTest (GTEST), for targets with hidden
# symbols (HIDDEN) or not.
function(_tessarin_add_precompiled_header name)
  cmake_parse_arguments(PARSE_ARGV 1 P "QT;GTEST;HIDDEN" "" "")
  set(headers ${_tessarin_pch_std})
  if(P_QT)
    set(headers ${_tessarin_pch_qt})
  endif()
  if(P_GTEST)
    list(APPEND headers ${_tessarin_pch_gtest})
    if(P_QT)
      list(APPEND headers <QTemporaryDir>)
    endif()
  endif()
  set(source ${CMAKE_BINARY_DIR}/precompiled/${name}.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "// The precompiled header is made beside this empty file.\n")
  add_library(${name} OBJECT ${source})
  set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE ON UNITY_BUILD OFF
                                           AUTOMOC OFF AUTOUIC OFF)
  if(P_HIDDEN)
    set_target_properties(${name} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  endif()
  target_precompile_headers(${name} PRIVATE ${headers})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # Without the headers' times in it the precompiled header is the same
    # file on every build, so that ccache can hit the files that use it.
    target_compile_options(${name} PRIVATE -Xclang -fno-pch-timestamp)
  endif()
  if(P_QT)
    # QtCore's definitions and compile options, which every user with Qt has;
    # the other modules' include folders without their definitions, which
    # only some users have.
    target_link_libraries(${name} PRIVATE Qt6::Core)
    target_include_directories(${name} SYSTEM PRIVATE ${_tessarin_pch_qt_includes})
    target_compile_definitions(${name} PRIVATE QT_NO_CONTEXTLESS_CONNECT)
  endif()
  if(P_GTEST)
    target_link_libraries(${name} PRIVATE GTest::gmock)
    target_compile_options(${name} PRIVATE ${TESSARIN_TEST_CODE_OPTIONS})
    if(P_QT)
      target_include_directories(${name} PRIVATE ${TESSARIN_QT_TEST_PRINTERS})
    endif()
  endif()
endfunction()

if(TESSARIN_PRECOMPILED_HEADERS)
  _tessarin_add_precompiled_header(tessarin_pch_std)
  _tessarin_add_precompiled_header(tessarin_pch_qt QT)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    _tessarin_add_precompiled_header(tessarin_pch_std_hidden HIDDEN)
    _tessarin_add_precompiled_header(tessarin_pch_qt_hidden QT HIDDEN)
  endif()
  if(TESSARIN_BUILD_TESTS)
    _tessarin_add_precompiled_header(tessarin_pch_std_test GTEST)
    _tessarin_add_precompiled_header(tessarin_pch_qt_test QT GTEST)
  endif()
endif()

# Gives a target the shared precompiled header of its kind: with Qt (QT
# targets, which run moc and so link QtCore) or without, for a test or not.
# Clang also refuses a header made with other symbol visibility than the
# target's, so under clang libraries that hide their symbols get a header of
# their own; GCC takes the one header for both.
function(_tessarin_speed_up_build target use_qt is_test)
  if(NOT TESSARIN_PRECOMPILED_HEADERS)
    return()
  endif()
  set(header tessarin_pch_std)
  if(use_qt)
    set(header tessarin_pch_qt)
    target_include_directories(${target} SYSTEM PRIVATE ${_tessarin_pch_qt_includes})
  endif()
  if(is_test)
    string(APPEND header _test)
  endif()
  get_target_property(visibility ${target} CXX_VISIBILITY_PRESET)
  if(visibility STREQUAL "hidden" AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    string(APPEND header _hidden)
  endif()
  target_precompile_headers(${target} REUSE_FROM ${header})
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    # Executables are position-independent too, as the shared header is.
    target_compile_options(${target} PRIVATE -fPIC)
  endif()
endfunction()

# AUTOMOC hands moc every include folder of the target and the compiler's own
# after them, and moc follows every #include through all of them: two thirds
# of a moc run went into reading the standard library's headers below Qt's.
# What moc generates depends on the Q_ macros and the QObject classes that it
# meets, which Qt's headers and ours declare and the standard library's do
# not; without those folders moc skips the standard headers as not found and
# writes the same files (every moc file of the tree compared byte for byte)
# in a third of the CPU time. AUTOMOC runs moc through a script that drops
# the compiler's folders and keeps the target's own.
get_target_property(_tessarin_qt_moc Qt6::moc LOCATION)
set(_tessarin_moc_dropped)
foreach(folder IN LISTS CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES)
  string(APPEND _tessarin_moc_dropped "    \"-I${folder}\") ;;\n")
endforeach()
set(TESSARIN_LEAN_MOC ${CMAKE_BINARY_DIR}/lean-moc)
file(CONFIGURE OUTPUT ${TESSARIN_LEAN_MOC} @ONLY CONTENT [=[#!/bin/sh
# moc with the arguments AUTOMOC gives it, less the compiler's own include
# folders (cmake/TessarinBuildSpeed.cmake says why).
for arg do
  shift
  case $arg in
@_tessarin_moc_dropped@    *) set -- "$@" "$arg" ;;
  esac
done
exec "@_tessarin_qt_moc@" "$@"
]=])
file(CHMOD ${TESSARIN_LEAN_MOC} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
           GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# Runs AUTOMOC's moc of `target` through the script above, and notes the
# target for _tessarin_compile_empty_mocs_alone.
function(_tessarin_speed_up_moc target)
  set_target_properties(${target} PROPERTIES AUTOMOC_EXECUTABLE ${TESSARIN_LEAN_MOC})
  set_property(GLOBAL APPEND PROPERTY _TESSARIN_MOC_TARGETS ${target})
endfunction()

# AUTOMOC compiles a mocs_compilation.cpp for every target, with the moc files
# of the headers that declare a QObject, and a line that declares nothing
# where there are none, as in most tests. GCC loads all of the shared Qt
# header for that line (a few seconds of CPU, most of it the system's), so
# where no header of a target can need moc that file compiles without the
# header. Which headers AUTOMOC reads: those among the target's sources and
# those its libraries hand on (test support), and the header beside each
# source (<name>.h, <name>_p.h); any Q_ macro moc reacts to keeps the header.
# A macro added later without configuring again leaves the build correct, the
# file then parsing its headers itself.
set(_tessarin_moc_macros "Q_OBJECT|Q_GADGET|Q_NAMESPACE")
set(_tessarin_header_extensions h hh h++ hm hpp hxx in txx)

# Sets `out` to TRUE when `file` may give moc a header to work on.
function(_tessarin_may_need_moc file out)
  set(${out} TRUE PARENT_SCOPE)
  if(file MATCHES "\\$<")
    return() # Known only when generating: assume it does.
  endif()
  get_filename_component(extension ${file} LAST_EXT)
  string(REGEX REPLACE "^\\." "" extension "${extension}")
  set(headers)
  if(extension IN_LIST _tessarin_header_extensions)
    set(headers ${file})
  else()
    get_filename_component(folder ${file} DIRECTORY)
    get_filename_component(name ${file} NAME_WLE)
    foreach(suffix "" _p)
      foreach(header_extension IN LISTS _tessarin_header_extensions)
        list(APPEND headers ${folder}/${name}${suffix}.${header_extension})
      endforeach()
    endforeach()
  endif()
  foreach(header IN LISTS headers)
    if(EXISTS ${header})
      file(STRINGS ${header} macros REGEX "${_tessarin_moc_macros}" LIMIT_COUNT 1)
      if(macros)
        return()
      endif()
    endif()
  endforeach()
  set(${out} FALSE PARENT_SCOPE)
endfunction()

# Sets `out` to TRUE when AUTOMOC may find a header to moc for `target`: in
# its sources or in the interface sources of the project's libraries it
# links, directly or through others.
function(_tessarin_target_may_need_moc target out)
  get_target_property(folder ${target} SOURCE_DIR)
  get_target_property(sources ${target} SOURCES)
  set(files)
  foreach(source IN LISTS sources)
    if(NOT IS_ABSOLUTE ${source} AND NOT source MATCHES "^\\$<")
      set(source ${folder}/${source})
    endif()
    list(APPEND files ${source})
  endforeach()
  get_target_property(libraries ${target} LINK_LIBRARIES)
  set(visited ${target})
  while(libraries)
    list(POP_FRONT libraries library)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" library "${library}")
    if(library IN_LIST visited OR NOT TARGET ${library})
      continue()
    endif()
    list(APPEND visited ${library})
    get_target_property(imported ${library} IMPORTED)
    if(imported)
      continue()
    endif()
    get_target_property(interface_files ${library} INTERFACE_SOURCES)
    if(interface_files)
      list(APPEND files ${interface_files})
    endif()
    get_target_property(interface_libraries ${library} INTERFACE_LINK_LIBRARIES)
    if(interface_libraries)
      list(APPEND libraries ${interface_libraries})
    endif()
  endwhile()
  foreach(file IN LISTS files)
    _tessarin_may_need_moc(${file} may_need)
    if(may_need)
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} FALSE PARENT_SCOPE)
endfunction()

function(_tessarin_compile_empty_mocs_alone)
  get_property(targets GLOBAL PROPERTY _TESSARIN_MOC_TARGETS)
  foreach(target IN LISTS targets)
    _tessarin_target_may_need_moc(${target} may_need)
    if(NOT may_need)
      get_target_property(folder ${target} BINARY_DIR)
      set_source_files_properties(${folder}/${target}_autogen/mocs_compilation.cpp TARGET_DIRECTORY ${target}
                                  PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    endif()
  endforeach()
endfunction()

if(TESSARIN_PRECOMPILED_HEADERS)
  # Once every target has all its sources.
  cmake_language(DEFER CALL _tessarin_compile_empty_mocs_alone)
endif()
