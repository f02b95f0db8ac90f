// Compiled by the tests, never linked: each case is one report, and only the
// one whose arguments fit the message's text may compile. The message reads
// "%s: time limit exceeded (%ds)".
#include "driver/base/drvmsg.h"

void report() {
#if defined(FITS)
  error(msg::time_limit_exceeded, "brenn", 30);
#elif defined(TOO_FEW)
  error(msg::time_limit_exceeded, "brenn");
#elif defined(TOO_MANY)
  error(msg::time_limit_exceeded, "brenn", 30, 1);
#elif defined(NUMBER_FOR_TEXT)
  error(msg::time_limit_exceeded, 7, 30);
#elif defined(TEXT_FOR_NUMBER)
  error(msg::time_limit_exceeded, "brenn", "30");
#elif defined(NUMBER_FOR_NAME)
  error(5180, "brenn", 30);
#endif
}
