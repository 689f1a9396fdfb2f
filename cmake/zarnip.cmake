# Every source folder is one static library made of the .cpp files it holds;
# adding a file to a folder needs no change to any CMakeLists.txt.

function(zarnip_add_folder dir)
  if(EXISTS ${CMAKE_SOURCE_DIR}/${dir}/CMakeLists.txt)
    add_subdirectory(${dir})
  endif()
endfunction()

# Windows reach each other through the registry's typed global pointers
# without linking each other's libraries. The sanitizer's dynamic-type check
# of such a call names the callee's type information, which would make every
# window library (and every window test) link every other one; the sanitizer
# build leaves that one check out for window code. The engine keeps it.
function(zarnip_window_sanitize target)
  if(ZARNIP_SANITIZE)
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    if(rel MATCHES "^app/" OR rel MATCHES "^tests/")
      target_compile_options(${target} PRIVATE -fno-sanitize=vptr)
    endif()
  endif()
endfunction()

# zarnip_library(NAME [DEPS target ...])
function(zarnip_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    zarnip_window_sanitize(${name})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# zarnip_test_folder(NAME [QT] [DEPS target ...]): one GoogleTest program of
# every *_test.cpp in the folder. QT programs bring their own main (which makes
# a QApplication) and run headless.
function(zarnip_test_folder name)
  cmake_parse_arguments(ARG "QT" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  if(ARG_QT)
    zarnip_window_sanitize(${name})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} test_support_qt GTest::gtest GTest::gmock)
  else()
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} test_support GTest::gtest_main GTest::gmock)
  endif()
  target_compile_definitions(${name} PRIVATE ZARNIP_TESTDATA="${CMAKE_SOURCE_DIR}/../shared/testdata")
  zarnip_test_shards(${name} ${srcs})
endfunction()

# The tests of a program run as shards of about 25 tests, each shard one
# process (GoogleTest's own sharding). A window test program takes a fifth
# of a second of processor time only to start; one process for every test
# spent most of a two-core machine's test time on starting programs. A
# failing shard's output names the failing tests. Suites whose names end
# in "Interop" check our files with outside programs: they run on their
# own, labelled interop, so that `make interop` can require the programs.
function(zarnip_test_shards name)
  set(count 0)
  set(interop OFF)
  foreach(src ${ARGN})
    file(STRINGS ${src} cases REGEX "^(TEST|TEST_F|TEST_P|TYPED_TEST|TYPED_TEST_P)\\(")
    list(LENGTH cases n)
    math(EXPR count "${count} + ${n}")
    file(STRINGS ${src} outside REGEX "^TEST(_F|_P)?\\([A-Za-z0-9_]*Interop,")
    if(outside)
      set(interop ON)
    endif()
  endforeach()
  math(EXPR shards "(${count} + 24) / 25")
  if(shards LESS 1)
    set(shards 1)
  endif()
  math(EXPR last "${shards} - 1")
  foreach(i RANGE ${last})
    add_test(NAME ${name}.${i} COMMAND ${name} --gtest_filter=-*Interop.*)
    set_tests_properties(${name}.${i} PROPERTIES ENVIRONMENT
      "QT_QPA_PLATFORM=offscreen;GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${i}")
  endforeach()
  if(interop)
    add_test(NAME ${name}.interop COMMAND ${name} --gtest_filter=*Interop.*)
    set_tests_properties(${name}.interop PROPERTIES LABELS interop
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen" SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
  endif()
endfunction()
