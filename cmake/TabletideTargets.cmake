# Shared helpers for the project's targets.

# Warnings on, and clean.
function(tt_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
  if(TT_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# A library of ours: every .cpp of the calling folder (not below it), headers found from src/.
function(tt_library target)
  # RECURSE takes the sources of the folder's subfolders too (a library split into areas).
  cmake_parse_arguments(TT "RECURSE" "" "" ${ARGN})
  if(TT_RECURSE)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  else()
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  tt_warnings(${target})
  set_property(GLOBAL APPEND PROPERTY TT_LIBRARY_SOURCES ${sources})
endfunction()

# Marks a library as game logic: it must never reach SDL, OpenAL, ENet, HTTP, database, drawing,
# password or font headers, nor any header of server/. The layering test walks every source of
# these targets (and every header of their folders) with the flags the target compiles with.
function(tt_game_logic target)
  set_property(GLOBAL APPEND PROPERTY TT_LOGIC_TARGETS ${target})
endfunction()

# Sanitized builds: TT_SANITIZE names the sanitizers every target is compiled and linked with,
# "address,undefined" or "thread". They build at -O1 with line tables only: fast enough to run the
# tests, and every report still names its files and lines. Undefined behaviour stops the program,
# so a test that meets it fails.
function(tt_sanitizers)
  if(NOT TT_SANITIZE)
    return()
  endif()
  string(REPLACE "," ";" wanted "${TT_SANITIZE}")
  if("thread" IN_LIST wanted AND "address" IN_LIST wanted)
    message(FATAL_ERROR "TT_SANITIZE: thread and address cannot be combined")
  endif()
  set(flags -fsanitize=${TT_SANITIZE} -fno-omit-frame-pointer)
  if("undefined" IN_LIST wanted)
    list(APPEND flags -fno-sanitize-recover=undefined)
  endif()
  # At -O1 the sanitizers' instrumentation makes g++ 12 warn that the standard library's own
  # std::function and std::regex state "may be used uninitialized"; the normal build keeps the
  # warning.
  add_compile_options(${flags} -O1 -g1 -Wno-maybe-uninitialized)
  add_link_options(-fsanitize=${TT_SANITIZE})
  message(STATUS "Sanitizers: ${TT_SANITIZE}")
endfunction()

# Records that the tests of the given labels need target built: the folder tests/ turns each
# label into a target tests_<label> that builds exactly those programs.
function(tt_test_program target)
  foreach(label IN LISTS ARGN)
    set_property(GLOBAL APPEND PROPERTY TT_TEST_PROGRAMS_${label} ${target})
    set_property(GLOBAL APPEND PROPERTY TT_TEST_LABELS ${label})
  endforeach()
endfunction()

# Gives every test that gtest_discover_tests finds in target the labels (unit, integration,
# threads, ...) and records target as a program of each. Discovery itself takes one label only (a
# list there breaks the properties after it), so a ctest include file sets them all once the
# tests are known.
function(tt_test_labels target)
  set(file ${CMAKE_CURRENT_BINARY_DIR}/${target}_labels.cmake)
  file(WRITE ${file} "foreach(test IN LISTS ${target}_TESTS)\n"
    "  set_tests_properties(\"\${test}\" PROPERTIES LABELS \"${ARGN}\")\n"
    "endforeach()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${file})
  tt_test_program(${target} ${ARGN})
endfunction()

# A GoogleTest executable registered with ctest.
function(tt_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest_main GTest::gtest)
  tt_warnings(${name})
  include(GoogleTest)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
  tt_test_labels(${name} ${T_LABELS})
endfunction()
