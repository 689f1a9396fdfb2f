# What every target gets once all exist, both to keep the build short: the
# compile options of test code, and precompiled headers.
#
# Precompiled headers. Most of the compile time of a typical file went into
# parsing the standard library, Qt's widget headers and GoogleTest again and
# again. Each set is compiled once, in a small host library of its own, and
# every target of that kind reuses it.
#
# gcc takes a precompiled header only into a compile with the same code
# generation flags, and Qt adds -fPIC to everything that uses it: hence one
# host for plain code and one for Qt code, each with and without GoogleTest.
# A header that does not fit a compile is not an error: gcc says so
# (-Winvalid-pch) and parses the headers as usual.

set(ZARNIP_PCH_STD
  <algorithm> <array> <atomic> <cmath> <cstddef> <cstdint> <cstdlib> <cstring>
  <functional> <limits> <map> <memory> <mutex> <set> <string> <string_view>
  <utility> <vector>)
set(ZARNIP_PCH_QT
  <QAction> <QApplication> <QCheckBox> <QComboBox> <QCoreApplication> <QCursor>
  <QEvent> <QGroupBox> <QImage> <QKeyEvent> <QLabel> <QLineEdit> <QMdiArea>
  <QMdiSubWindow> <QMenu> <QMenuBar> <QMouseEvent> <QPainter> <QPointer>
  <QPushButton> <QScreen> <QScrollBar> <QStatusBar> <QString> <QTabWidget>
  <QTimer> <QToolButton> <QWheelEvent> <QWidget>)
set(ZARNIP_PCH_TEST <gtest/gtest.h>)
# Not QTest: it asks which other Qt modules a program links (QtNetwork for
# the shell's tests), which would refuse the header to half the programs.
set(ZARNIP_PCH_QT_TEST <QTemporaryDir>)

# Test code is compiled for a quick build rather than the fastest run: it
# spends its time in the engine, which keeps the build type's optimisation.
# At -O2 the test files took most of the build; -Og compiles them in about
# two thirds of the time -O1 takes (most of it goes into generating the code
# of thousands of test bodies and their tables), and the tests run nearly
# as fast, where -O0 made the pixel-checking ones several times slower.
# The line tables serve nobody in the usual build (a failing check names
# its own file and line); the sanitizer builds keep them, for the reports'
# stacks.
set(ZARNIP_TEST_COMPILE_OPTIONS $<$<CONFIG:RelWithDebInfo,Release>:-Og>)
if(NOT ZARNIP_SANITIZE AND NOT ZARNIP_TSAN AND NOT ZARNIP_FUZZ)
  list(APPEND ZARNIP_TEST_COMPILE_OPTIONS $<$<CONFIG:RelWithDebInfo>:-g0>)
endif()

function(_zarnip_pch_host name)
  cmake_parse_arguments(ARG "TEST" "" "HEADERS;LINK" ${ARGN})
  add_library(${name} STATIC ${CMAKE_SOURCE_DIR}/cmake/pch_host.cpp)
  target_link_libraries(${name} PRIVATE ${ARG_LINK})
  if(ARG_TEST)
    target_compile_options(${name} PRIVATE ${ZARNIP_TEST_COMPILE_OPTIONS})
  endif()
  target_precompile_headers(${name} PRIVATE ${ARG_HEADERS})
endfunction()

# The link closure of a target: what it links, and what those link in turn.
function(_zarnip_link_closure target out)
  set(seen "")
  set(queue ${target})
  while(queue)
    list(POP_FRONT queue t)
    if(t IN_LIST seen OR NOT TARGET ${t})
      continue()
    endif()
    list(APPEND seen ${t})
    get_target_property(type ${t} TYPE)
    set(deps "")
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(direct ${t} LINK_LIBRARIES)
      if(direct)
        list(APPEND deps ${direct})
      endif()
    endif()
    get_target_property(iface ${t} INTERFACE_LINK_LIBRARIES)
    if(iface)
      list(APPEND deps ${iface})
    endif()
    foreach(d ${deps})
      # Generator expressions such as $<LINK_ONLY:x> wrap a plain name.
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" d "${d}")
      if(NOT d MATCHES "^\\$<")
        list(APPEND queue ${d})
      endif()
    endforeach()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

function(_zarnip_targets_in dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    _zarnip_targets_in(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Called once every target exists: gives test code its compile options and
# each C++ library and program the precompiled header of its kind.
function(zarnip_finish_targets)
  set(pch ON)
  if(ZARNIP_FUZZ OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    set(pch OFF)
  endif()
  set(hosts "")
  if(pch AND TARGET Qt6::Test)
    # QtTest defines where each test target's sources and build lie, which
    # differs from folder to folder and would refuse one shared header to
    # every window test. Nothing here finds test data through them.
    get_target_property(defs Qt6::Test INTERFACE_COMPILE_DEFINITIONS)
    list(FILTER defs EXCLUDE REGEX "^QT_TESTCASE_")
    set_target_properties(Qt6::Test PROPERTIES INTERFACE_COMPILE_DEFINITIONS "${defs}")
  endif()
  if(pch)
    _zarnip_pch_host(zarnip_pch_std HEADERS ${ZARNIP_PCH_STD})
    _zarnip_pch_host(zarnip_pch_test TEST HEADERS ${ZARNIP_PCH_STD} ${ZARNIP_PCH_TEST} LINK GTest::gtest)
    _zarnip_pch_host(zarnip_pch_qt HEADERS ${ZARNIP_PCH_STD} ${ZARNIP_PCH_QT} LINK Qt6::Widgets)
    _zarnip_pch_host(zarnip_pch_qt_test TEST
      HEADERS ${ZARNIP_PCH_STD} ${ZARNIP_PCH_QT} ${ZARNIP_PCH_TEST} ${ZARNIP_PCH_QT_TEST}
      LINK Qt6::Widgets Qt6::Test GTest::gtest)
    set(hosts zarnip_pch_std zarnip_pch_test zarnip_pch_qt zarnip_pch_qt_test)
  endif()

  _zarnip_targets_in(${CMAKE_SOURCE_DIR} targets)
  foreach(t ${targets})
    get_target_property(type ${t} TYPE)
    if(t IN_LIST hosts OR NOT type MATCHES "^(STATIC_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    _zarnip_link_closure(${t} closure)
    set(qt OFF)
    set(core_only OFF)
    if("Qt6::Widgets" IN_LIST closure)
      set(qt ON)
    elseif("Qt6::Core" IN_LIST closure OR "Qt6::Gui" IN_LIST closure)
      # Qt without its widgets: neither host's flags fit.
      set(core_only ON)
    endif()
    set(test OFF)
    if("GTest::gtest" IN_LIST closure OR "GTest::gtest_main" IN_LIST closure)
      set(test ON)
    endif()
    if(test)
      target_compile_options(${t} PRIVATE ${ZARNIP_TEST_COMPILE_OPTIONS})
      if(ZARNIP_UNITY_TESTS)
        set_target_properties(${t} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${ZARNIP_UNITY_BATCH})
      endif()
    endif()
    # The window libraries and programs, in batches (CMakeLists.txt says why).
    if(qt AND NOT test AND ZARNIP_UNITY_CODE)
      set_target_properties(${t} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${ZARNIP_UNITY_BATCH})
    endif()
    if(core_only OR NOT pch)
      continue()
    elseif(qt AND test AND "Qt6::Test" IN_LIST closure)
      target_precompile_headers(${t} REUSE_FROM zarnip_pch_qt_test)
    elseif(qt AND NOT test)
      target_precompile_headers(${t} REUSE_FROM zarnip_pch_qt)
    elseif(NOT qt AND test)
      target_precompile_headers(${t} REUSE_FROM zarnip_pch_test)
    elseif(NOT qt)
      target_precompile_headers(${t} REUSE_FROM zarnip_pch_std)
    endif()
  endforeach()
endfunction()
