# What keeps a clean build short on a small machine:
#   - a fast linker (mold, else lld) when the system has one: every test program links
#     the static libraries of the whole program and Qt;
#   - precompiled headers for the standard library, Qt's widgets and GoogleTest, which
#     nearly every source includes;
#   - unity builds: the sources of a target compiled in batches, so that those headers
#     and their templates are compiled once a batch instead of once a file;
#   - test-only code at -O1: the libraries it calls stay optimised.
# RUDEVI_PCH and RUDEVI_UNITY turn the last two off (e.g. to check that every source
# still includes what it uses).

option(RUDEVI_PCH "Precompile the standard, Qt and GoogleTest headers" ON)
option(RUDEVI_UNITY "Compile the sources of each target in batches (unity build)" ON)
set(RUDEVI_UNITY_BATCH 8 CACHE STRING "Sources per unity batch")

include(CheckLinkerFlag)
foreach(ld mold lld)
  check_linker_flag(CXX "-fuse-ld=${ld}" RUDEVI_HAVE_LINKER_${ld})
  if(RUDEVI_HAVE_LINKER_${ld})
    add_link_options(-fuse-ld=${ld})
    break()
  endif()
endforeach()

if(RUDEVI_UNITY)
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE ${RUDEVI_UNITY_BATCH})
endif()

set(RUDEVI_PCH_STD
  <algorithm> <array> <cmath> <complex> <cstdint> <cstdio> <cstdlib> <cstring> <filesystem>
  <fstream> <functional> <limits> <map> <memory> <numbers> <optional> <set> <sstream>
  <string> <string_view> <utility> <vector>)
set(RUDEVI_PCH_QT
  <QApplication> <QCheckBox> <QComboBox> <QFrame> <QGroupBox> <QImage> <QLabel> <QLineEdit>
  <QListWidget> <QObject> <QPainter> <QPlainTextEdit> <QPointer> <QProgressBar> <QPushButton>
  <QRadioButton> <QScrollArea> <QSlider> <QString> <QTabWidget> <QTableWidget> <QTimer>
  <QToolButton> <QWidget>)
set(RUDEVI_PCH_TEST <gtest/gtest.h>)

# Gives a target precompiled headers: the standard ones, plus Qt's (QT) and
# GoogleTest's (TEST); QT_LINKED: a target over Qt whose sources do not all use it. The first target of each kind compiles them; the later ones
# reuse its result, which needs the same compile flags: the libraries without Qt,
# those over Qt, the tests without Qt and the window tests each agree among
# themselves (macros of their own, such as RUDEVI_SOURCE_DIR, appear in no
# precompiled header).
function(rudevi_precompile target)
  if(NOT RUDEVI_PCH)
    return()
  endif()
  cmake_parse_arguments(ARG "QT;QT_LINKED;TEST" "" "" ${ARGN})
  set(kind "std")
  set(headers ${RUDEVI_PCH_STD})
  if(ARG_QT)
    string(APPEND kind "_qt")
    list(APPEND headers ${RUDEVI_PCH_QT})
  elseif(ARG_QT_LINKED)
    # Linked to Qt (its macros and position-independent code) but without Qt's
    # headers in every source: Qt's keyword macros (signals, slots) would break
    # sources that never include Qt and use those words as names.
    string(APPEND kind "_qtlinked")
  endif()
  if(ARG_TEST)
    string(APPEND kind "_test")
    list(APPEND headers ${RUDEVI_PCH_TEST})
  endif()
  get_property(host GLOBAL PROPERTY RUDEVI_PCH_HOST_${kind})
  if(host)
    target_precompile_headers(${target} REUSE_FROM ${host})
  else()
    target_precompile_headers(${target} PRIVATE ${headers})
    set_property(GLOBAL PROPERTY RUDEVI_PCH_HOST_${kind} ${target})
  endif()
endfunction()

# Test-only code: little optimisation, it mostly calls into optimised libraries.
# Every test target gets the same macros (RUDEVI_TEST_DEFS, where the caller has
# them), so that they share one precompiled header (Clang refuses one built with
# a macro that the compile using it lacks).
function(rudevi_test_code target)
  target_compile_options(${target} PRIVATE -O1)
  if(RUDEVI_TEST_DEFS)
    target_compile_definitions(${target} PRIVATE ${RUDEVI_TEST_DEFS})
  endif()
endfunction()

# A source with options of its own stays out of the batches and the precompiled
# headers (both would be compiled without its options).
function(rudevi_own_options)
  set_source_files_properties(${ARGN} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON SKIP_PRECOMPILE_HEADERS ON)
endfunction()
