# Runs the match runner twice with one seed and once with another: the first two print the
# same, the third differs.
foreach(run a b)
  execute_process(COMMAND ${SIM} --matches 20 --seed 3 OUTPUT_VARIABLE out_${run}
    RESULT_VARIABLE code)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "tabletide-sim failed with ${code}")
  endif()
endforeach()
execute_process(COMMAND ${SIM} --matches 20 --seed 4 OUTPUT_VARIABLE out_c)
if(NOT out_a STREQUAL out_b)
  message(FATAL_ERROR "the same seed printed different matches:\n${out_a}\n---\n${out_b}")
endif()
if(out_a STREQUAL out_c)
  message(FATAL_ERROR "another seed printed the same matches")
endif()
string(REGEX MATCH "summary:[^\n]*" summary "${out_a}")
message(STATUS "same seed, same output: ${summary}")
