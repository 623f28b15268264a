# What keeps a cold build short without making an incremental one slower
# (scripts/build-speed measures it):
#
# - Precompiled headers, one per kind of target and shared by every target of
#   that kind (REUSE_FROM): the standard library for code without Qt, Qt and
#   the standard library for code with Qt, and each of these with GoogleTest for
#   the tests. A precompiled header of Qt is large; made once per target it
#   costs as much as it saves, shared it is made four times in all (six
#   under clang, see _tessarin_speed_up_build).
# - clang where it is installed (scripts/configure): it reads a precompiled
#   header lazily, where GCC loads all of it into every compile (with the
#   170 MB Qt header about 2.7 s of CPU, most of it system time, for an empty
#   file, against 0.5 s); a cold build takes a little over half the CPU.
# - Unity builds in small batches: a batch parses the headers once for a few
#   files, and a change to one file recompiles a batch that is about as quick as
#   that file alone was without the shared header.
# - lld where it is installed: it links several times faster than ld.bfd.
# - TESSARIN_DEBUG_INFO=lines (scripts/test): line tables only, enough for
#   backtraces with functions, files and lines, at a fraction of the compile
#   time, link time and size of full debug information.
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
