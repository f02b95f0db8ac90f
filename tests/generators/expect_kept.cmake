# Compares each generated file with its copy kept in the tests and shows
# the difference; with PIN_WRITE=1 in the environment it renews the copies.
#   cmake -DGENERATED=dir -DKEPT=dir -DFILES=a|b -P expect_kept.cmake
string(REPLACE "|" ";" FILES "${FILES}")
set(differ "")
foreach(f ${FILES})
  if("$ENV{PIN_WRITE}" STREQUAL "1")
    file(COPY_FILE ${GENERATED}/${f} ${KEPT}/${f})
    continue()
  endif()
  execute_process(COMMAND diff -u ${KEPT}/${f} ${GENERATED}/${f} OUTPUT_VARIABLE out RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    string(APPEND differ "${out}")
  endif()
endforeach()
if(differ)
  message(FATAL_ERROR "the generated files differ from the kept copies (PIN_WRITE=1 renews them):\n${differ}")
endif()
