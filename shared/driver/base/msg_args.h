// The check, made while compiling, that a report's arguments fit its
// message: one argument per conversion of the built-in text, in order, each
// of the kind its conversion reads. A translated text replaces the built-in
// one only when its fill-ins are the same, so the check holds for it too.
// The wrappers that take the message this way are in drvmsg.h.
#pragma once

#include <type_traits>

#include "diag/driver_msgs.h"

namespace msg_check {

// The letter of the next conversion at or after p, which then points past
// it; '\0' at the end of the text. "%%" is a percent sign, no conversion; a
// lone '%' at the end is reported as the letter '%', which nothing fills.
constexpr char next_conversion(const char *&p) {
  while (*p != '\0') {
    if (*p++ != '%') continue;
    char letter = *p;
    if (letter == '\0') return '%';
    ++p;
    if (letter != '%') return letter;
  }
  return '\0';
}

// Whether an argument of type T fills the conversion `letter`: %s a C
// string, %c, %d and %x an integer that travels as an int.
template <typename T> constexpr bool fills(char letter) {
  switch (letter) {
    case 's': return std::is_same_v<T, const char *> || std::is_same_v<T, char *>;
    case 'c':
    case 'd':
    case 'x': return std::is_integral_v<T> && sizeof(T) <= sizeof(int);
    default: return false;
  }
}

template <typename... A> constexpr bool args_fit(const char *text) {
  if (text == nullptr) return false;
  const char *p = text;
  return (fills<A>(next_conversion(p)) && ...) && next_conversion(p) == '\0';
}

// Every conversion of every driver text is one that some argument fills, so
// that a text the check cannot read fails here and not at its first call.
constexpr bool every_conversion_known() {
  for (const msg::text_row &r : msg::text_rows) {
    const char *p = r.text;
    for (char c = next_conversion(p); c != '\0'; c = next_conversion(p))
      if (!fills<int>(c) && !fills<const char *>(c)) return false;
  }
  return true;
}
static_assert(
    every_conversion_known(),
    "a driver text uses a conversion other than %s, %c, %d and %x; teach fills() its kind");

// Never defined: a report whose arguments do not fit reaches this call while
// compiling, and the compiler stops there, naming it.
void arguments_do_not_fit_the_message_text();

}  // namespace msg_check

// A driver message named for a report with arguments of types A...; made
// only while compiling, and only when they fit its text.
template <typename... A> struct msg_args {
  msg::number number;
  consteval msg_args(msg::number m) : number(m) {
    if (!msg_check::args_fit<A...>(msg::text(m)))
      msg_check::arguments_do_not_fit_the_message_text();
  }
};

// The first parameter of a wrapper: A... is deduced from the arguments that
// follow it, never from the message.
template <typename... A> using msg_for = msg_args<std::type_identity_t<A>...>;
