# Runs a generator on a bad input: it must fail, name the bad row of INPUT
# (or of WHERE, one of the EXTRA inputs) as FILE:LINE: and leave nothing in
# its output directory.
#   cmake -DPYTHON=... -DSCRIPT=gen.py -DINPUT=bad.txt [-DEXTRA=a.def|b.h]
#         [-DWHERE=a.def] -DLINE=n -DOUTDIR=dir -P expect_failure.cmake
string(REPLACE "|" ";" EXTRA "${EXTRA}")
if(NOT WHERE)
  set(WHERE ${INPUT})
endif()
file(REMOVE_RECURSE ${OUTDIR})
execute_process(COMMAND ${PYTHON} -B ${SCRIPT} ${INPUT} ${EXTRA} ${OUTDIR}
  RESULT_VARIABLE rc ERROR_VARIABLE err)
if(rc EQUAL 0)
  message(FATAL_ERROR "${SCRIPT} accepted ${WHERE}")
endif()
string(FIND "${err}" "${WHERE}:${LINE}: " at)
if(NOT at EQUAL 0)
  message(FATAL_ERROR "want a message that begins ${WHERE}:${LINE}:, got: ${err}")
endif()
file(GLOB left "${OUTDIR}/*" "${OUTDIR}/.*")
if(left)
  message(FATAL_ERROR "left behind: ${left}")
endif()
