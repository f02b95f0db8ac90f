# Writes a copy of SOURCE into PLANTED with the line ANCHOR replaced by
# PLANT, a mistake the tests must catch; an anchor no longer in SOURCE stops
# the build, so that the plant never passes by testing nothing.
#   cmake -DSOURCE=a.cpp -DPLANTED=out/a.cpp -DANCHOR=text -DPLANT=text -P plant.cmake
file(READ ${SOURCE} text)
string(FIND "${text}" "${ANCHOR}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${SOURCE} no longer holds the plant's line: ${ANCHOR}")
endif()
string(REPLACE "${ANCHOR}" "${PLANT}" text "${text}")
file(WRITE ${PLANTED} "${text}")
