// Message texts: the built-in text, or the translation from the message
// catalogue once its fill-ins have been checked against the built-in text.
// A translation that does not fit is never used: its text becomes a printf
// format.
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "diag/diag.h"
#include "diag/diag_internal.h"

namespace {

constexpr size_t max_translated_keys = 16;
constexpr int catalogue_text_set = 1;
constexpr int catalogue_verbose_set = 2;

// Whether `c` is one of the characters of `set` (never the terminating NUL).
bool one_of(char c, const char *set) { return c != '\0' && std::strchr(set, c) != nullptr; }

void report_bad_argument(const char *family, const char *from) {
  DIAG_Message(DIAG_SEV_ERROR, nullptr, -1, -1, nullptr, DIAG_bad_message_arg, family, from);
}

// One fill-in: `c` its conversion character (at the end of the text for a
// marker that ends it), [run, end) the letters and digits that follow.
struct fillin {
  const char *c;
  const char *run;
  const char *end;
};

// The key a fill-in adds to its text's list, or false for none (a literal
// marker or a directive word). The conversion character is part of the key,
// so "%s" and "%d" never stand for one another.
bool fillin_key(int32_t component, const fillin &f, std::string &key) {
  const char c = *f.c;
  std::string run(f.run, f.end);
  if (component == DIAG_COMP_DRIVER) {
    if (c == '%') return false;
    if (!one_of(c, "cdsx")) report_bad_argument("driver", f.c);
  } else if (component == DIAG_COMP_EDGCPFE) {
    if (c == '%') return false;
    if (c == 's' && run.starts_with('q')) run.erase(0, 1);
    if (c == 'n') {
      for (const char *p = f.run; p < f.end; ++p)
        if (!one_of(*p, "12Tadfopt"))
          DIAG_Message(DIAG_SEV_ERROR, nullptr, -1, -1, nullptr, DIAG_bad_fillin, "symbol",
                       std::string(p, f.end).c_str());
      run.clear();
    } else if (!one_of(c, "cdpst")) {
      report_bad_argument("CFE", f.c);
    }
  } else if (component == DIAG_COMP_FORT) {
    std::string word(f.c, f.end);
    for (const char *directive : {"$OMP", "DEC", "MS", "8XL", "HPF"})
      if (word.starts_with(directive)) return false;
    if (c == '!') return false;
    if (c == 'A' && (run.starts_with('S') || run.starts_with('D')))
      run.erase(0, 1);
    else if ((c == 'S' || c == 'U') && (run.starts_with('Q') || run.starts_with('L')))
      run.erase(0, 1);
    else if (c != 'A' && c != 'S' && c != 'U')
      report_bad_argument("Fortran", f.c);
  } else {
    if (c == '%') return false;
    // Flags, width and length letters: the conversion check below compares them.
    if (one_of(c, "+.Il0123456789")) {
      key.clear();
      return true;
    }
    if (!one_of(c, "cdsx")) report_bad_argument("generic", f.c);
  }
  key = c == '\0' ? std::string() : std::string(1, c);
  key += run;
  return true;
}

// Collects the keys of a text; false when there are more than `max_keys`.
bool collect_keys(int32_t component, const char *text, std::vector<std::string> &keys,
                  size_t max_keys) {
  const char marker = component == DIAG_COMP_FORT ? '!' : '%';
  const char *p = text;
  while (*p) {
    if (*p == '\\') {  // hides the next character, if there is one
      p += p[1] ? 2 : 1;
      continue;
    }
    if (*p != marker) {
      ++p;
      continue;
    }
    fillin f{p + 1, p + 1, p + 1};
    if (*f.c) {
      f.run = f.c + 1;
      f.end = f.run;
      if (component == DIAG_COMP_FORT && *f.end == '$') ++f.end;
      while (std::isalnum(static_cast<unsigned char>(*f.end))) ++f.end;
    }
    std::string key;
    if (fillin_key(component, f, key)) {
      if (keys.size() == max_keys) return false;
      keys.push_back(key);
    }
    p = f.end;
  }
  return true;
}

// A width or precision of up to this many digits: enough to line up any
// field of a line, while a wider one (up to 2^31 - 1) would make one report
// gigabytes of padding.
constexpr size_t max_field_digits = 3;

// Skips the digits of a width or precision; false when there are too many.
bool skip_field_digits(const char *&p) {
  const char *start = p;
  while (std::isdigit(static_cast<unsigned char>(*p))) ++p;
  return static_cast<size_t>(p - start) <= max_field_digits;
}

// The printf conversions of a text, each as its length letters and
// conversion character; false for a text that printf could misuse: "%n", a
// "*" width or precision, positional arguments, an unknown conversion, or a
// width or precision of more than max_field_digits digits.
bool printf_conversions(const char *text, std::string &out) {
  for (const char *p = text; *p; ++p) {
    if (*p != '%') continue;
    ++p;
    if (*p == '%') continue;
    while (one_of(*p, "-+ #0'")) ++p;
    if (!skip_field_digits(p)) return false;
    if (*p == '.') {
      ++p;
      if (!skip_field_digits(p)) return false;
    }
    const char *length = p;
    while (one_of(*p, "hlLqjzt")) ++p;
    if (!one_of(*p, "diouxXeEfFgGaAcsp")) return false;
    out.append(length, p + 1);
    out += ' ';
  }
  return true;
}

bool same_printf_conversions(const char *builtin, const char *translated) {
  std::string want, have;
  return printf_conversions(builtin, want) && printf_conversions(translated, have) && want == have;
}

// A verbose text may say less than its message: its conversions must be the
// built-in text's first ones, in order (none at all is fine).
bool leading_printf_conversions(const char *builtin, const char *translated) {
  std::string want, have;
  return printf_conversions(builtin, want) && printf_conversions(translated, have) &&
         want.starts_with(have);
}

// Fetches a catalogue text, decoded; null when the catalogue has none.
char *catalogue_text(int set, const diag_rec &d) {
  const char *answer = catgets(diag_message_catalog, set, d.numeric_id + 1, nullptr);
  return answer ? diag_decode_escapes(answer) : nullptr;
}

// The argument of the message 3 being reported, for the direct line that
// its own failed translation writes instead of reporting itself.
const char *verify_fail_argument = nullptr;

void report_failed_verification(int32_t msg, const diag_rec &d) {
  char id[24];
  std::snprintf(id, sizeof id, "%d", d.numeric_id);
  const char *which = diag_use_numbers_flag ? id : d.mnemonic;
  if (msg == DIAG_message_verify_fail) {
    std::fprintf(stderr,
                 "warning: message verification fail for: %s; reverting to internal message\n",
                 verify_fail_argument != nullptr ? verify_fail_argument : which);
    return;
  }
  ++diag_engine_depth;
  verify_fail_argument = which;
  DIAG_Message(DIAG_SEV_WARNING, nullptr, -1, -1, nullptr, DIAG_message_verify_fail, which);
  verify_fail_argument = nullptr;
  --diag_engine_depth;
}

}  // namespace

char *diag_decode_escapes(const char *text) {
  char *out = static_cast<char *>(std::malloc(std::strlen(text) + 1));
  if (!out) return nullptr;
  char *q = out;
  for (const char *p = text; *p; ++p) {
    if (*p != '\\' || p[1] == '\0') {
      *q++ = *p;
      continue;
    }
    ++p;
    switch (*p) {
      case 'n': *q++ = '\n'; break;
      case 't': *q++ = '\t'; break;
      case 'r': *q++ = '\r'; break;
      default: *q++ = '\\'; *q++ = *p;
    }
  }
  *q = '\0';
  return out;
}

bool diag_verify_fillins(int32_t component, const char *builtin, const char *translated) {
  std::vector<std::string> translated_keys, builtin_keys;
  bool within_limit = collect_keys(component, translated, translated_keys, max_translated_keys);
  collect_keys(component, builtin, builtin_keys, SIZE_MAX);
  if (!within_limit || translated_keys != builtin_keys) return false;
  // The C/C++ front end's texts are its own formats, never printed here.
  return component == DIAG_COMP_EDGCPFE || same_printf_conversions(builtin, translated);
}

const char *DIAG_Get_Message_String(int32_t msg) {
  if (msg < 0 || msg >= diags_max) diag_message_not_found(msg);
  const diag_rec &d = diags[msg];
  if (!use_diag_message_catalog) return d.text;
  // While the engine reports, its own messages keep their built-in texts, so
  // that no report loops back into itself; message 3 is translated like any
  // message, and its own failure writes a line of its own.
  if (diag_engine_depth > 0 && d.component == DIAG_COMP_DIAG && msg != DIAG_message_verify_fail)
    return d.text;

  char *decoded = catalogue_text(catalogue_text_set, d);
  if (!decoded) return d.text;
  if (d.component == DIAG_COMP_EDGCPFE && std::strncmp(d.mnemonic, "tag_", 4) == 0) return decoded;
  if (std::strcmp(decoded, d.text) == 0) {
    std::free(decoded);
    return d.text;
  }

  ++diag_engine_depth;
  bool agrees = diag_verify_fillins(d.component, d.text, decoded);
  --diag_engine_depth;
  if (agrees) return decoded;
  std::free(decoded);
  report_failed_verification(msg, d);
  return d.text;
}

const char *diag_verbose_text(int32_t msg) {
  const diag_rec &d = diags[msg];
  if (use_diag_message_catalog) {
    char *text = catalogue_text(catalogue_verbose_set, d);
    if (text && !*text) {
      std::free(text);
      text = catalogue_text(catalogue_text_set, d);
    }
    // It is formatted with the message's arguments, so it may take only
    // those, in their order.
    if (text && leading_printf_conversions(d.text, text)) return text;
    std::free(text);
  }
  return d.verbose_text;
}
