# Runs one fuzz target for the tests: its seeds are written afresh into WORK/seeds, then either
# replayed with the reproducers of REGRESSIONS (RUNS 0), or mutated from with seed 1 for RUNS runs
# or SECONDS seconds, whichever ends first (new inputs go to WORK/corpus, a failing input to WORK/).
foreach(variable PROGRAM WORK REGRESSIONS RUNS)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "RunFuzzTarget.cmake needs -D${variable}=...")
  endif()
endforeach()

file(REMOVE_RECURSE ${WORK}/seeds)
execute_process(COMMAND ${PROGRAM} -write_seeds=${WORK}/seeds RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} could not write its seeds")
endif()

set(inputs ${WORK}/seeds)
if(IS_DIRECTORY ${REGRESSIONS})
  list(APPEND inputs ${REGRESSIONS})
endif()
if(RUNS EQUAL 0)
  execute_process(COMMAND ${PROGRAM} -runs=0 ${inputs} RESULT_VARIABLE result)
else()
  file(REMOVE_RECURSE ${WORK}/corpus)
  file(MAKE_DIRECTORY ${WORK}/corpus)
  if(NOT DEFINED SECONDS)
    message(FATAL_ERROR "RunFuzzTarget.cmake needs -DSECONDS=... with RUNS")
  endif()
  execute_process(COMMAND ${PROGRAM} -seed=1 -runs=${RUNS} -max_total_time=${SECONDS} -artifact_prefix=${WORK}/
                          ${WORK}/corpus ${inputs}
                  RESULT_VARIABLE result)
endif()
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} failed on an input (exit ${result})")
endif()
