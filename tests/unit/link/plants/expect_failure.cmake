# Runs a test program built with a planted mistake: it must fail, and its
# output must name WANT, the case the mistake breaks.
#   cmake -DPROGRAM=unit_x -DFILTER=Suite.Test -DWANT=text -P expect_failure.cmake
execute_process(COMMAND ${PROGRAM} --gtest_filter=${FILTER}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(rc EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} passed with its planted mistake")
endif()
string(FIND "${out}${err}" "${WANT}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "want a failure naming '${WANT}', got: ${out}${err}")
endif()
