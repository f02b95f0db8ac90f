# Runs a generator on a bad input: it must fail, name the bad row of INPUT
# as INPUT:LINE: and leave nothing in its output directory.
#   cmake -DPYTHON=... -DSCRIPT=gen.py -DINPUT=bad.txt [-DEXTRA=more.def]
#         -DLINE=n -DOUTDIR=dir -P expect_failure.cmake
file(REMOVE_RECURSE ${OUTDIR})
execute_process(COMMAND ${PYTHON} ${SCRIPT} ${INPUT} ${EXTRA} ${OUTDIR}
  RESULT_VARIABLE rc ERROR_VARIABLE err)
if(rc EQUAL 0)
  message(FATAL_ERROR "${SCRIPT} accepted ${INPUT}")
endif()
string(FIND "${err}" "${INPUT}:${LINE}: " at)
if(NOT at EQUAL 0)
  message(FATAL_ERROR "want a message that begins ${INPUT}:${LINE}:, got: ${err}")
endif()
file(GLOB left "${OUTDIR}/*" "${OUTDIR}/.*")
if(left)
  message(FATAL_ERROR "left behind: ${left}")
endif()
