# One bounded fuzz run: copies the seeds to WORK/corpus (the fuzzer adds the
# inputs it finds there), runs FUZZER for SECONDS (with the dictionary DICT
# when one is named) with its temporary files and any crash input under
# WORK, and fails when the fuzzer does (SUPPRESSIONS names the leaks not
# reported). Leaks are checked once, when the fuzzer exits, not after each input: the driver's
# memory kept for the run makes every input look like a leak candidate, and
# a scan of the heap after each would take most of the time. The seed of the
# mutations is fixed, so that a run that fails fails again on any machine
# that gets as far.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/corpus ${WORK}/tmp)
file(GLOB seeds ${SEEDS}/*)
file(COPY ${seeds} DESTINATION ${WORK}/corpus)
set(ENV{TMPDIR} ${WORK}/tmp)
# The memory the driver keeps for the whole run by design is not reported:
# the sanitizer suite's list says which and why.
set(ENV{LSAN_OPTIONS} "suppressions=${SUPPRESSIONS}:print_suppressions=0")
set(dict_option)
# One input that runs longer than the tests' hang guard counts as hung.
set(guard 480)
if(DEFINED ENV{TULVO_TEST_GUARD})
  set(guard $ENV{TULVO_TEST_GUARD})
endif()
if(DICT)
  set(dict_option -dict=${DICT})
endif()
execute_process(
  COMMAND ${FUZZER} ${dict_option} -max_total_time=${SECONDS} -rss_limit_mb=512 -timeout=${guard} -detect_leaks=0 -seed=1
    -artifact_prefix=${WORK}/ ${WORK}/corpus
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${FUZZER} failed (${status}); the input is in ${WORK}")
endif()
