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
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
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

# A GoogleTest executable registered with ctest.
function(tt_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest_main GTest::gtest)
  tt_warnings(${name})
  include(GoogleTest)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS "${T_LABELS}")
endfunction()
