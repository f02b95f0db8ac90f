// Fuzzing the check of a translated message text against the built-in one,
// for a catalogue row or for a text of the input's own. When
// the check accepts it, the translation is printed with arguments made for
// the built-in text, one conversion at a time, as the sanitizers watch; a
// translation that printf could misuse with those arguments is a fault of
// the check.
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "diag/diag.h"
#include "diag/diag_internal.h"
#include "fuzz_support.h"

namespace {

// What printf takes for one conversion.
enum class arg_kind { none, integer, long_integer, long_long, size, pointer, text, real, unknown };

// One conversion of a text: where its piece of text begins and what it takes.
struct conversion {
  size_t start;
  arg_kind kind;
};

bool one_of(char c, const char *set) { return c != '\0' && std::strchr(set, c) != nullptr; }

arg_kind kind_of(const std::string &length, char c, bool takes_more) {
  if (takes_more) return arg_kind::unknown;
  if (c == 'm') return arg_kind::none;
  if (c == 's') return length.empty() ? arg_kind::text : arg_kind::unknown;
  if (c == 'p') return arg_kind::pointer;
  if (one_of(c, "eEfFgGaA")) return length.empty() ? arg_kind::real : arg_kind::unknown;
  if (!one_of(c, "diouxXc")) return arg_kind::unknown;  // %n, %C, %S, positional '$' ...
  if (length.empty() || length == "h" || length == "hh") return arg_kind::integer;
  if (length == "l") return arg_kind::long_integer;
  if (length == "ll" || length == "q" || length == "j") return arg_kind::long_long;
  if (length == "z" || length == "Z" || length == "t") return arg_kind::size;
  return arg_kind::unknown;
}

// The conversions of a text as the C library reads a format.
std::vector<conversion> conversions_of(const char *text) {
  std::vector<conversion> out;
  for (const char *p = text; *p != '\0'; ++p) {
    if (*p != '%') continue;
    const char *start = p++;
    if (*p == '%') continue;
    bool takes_more = false;  // a "*" width or precision, or a "$" position
    auto skip_count = [&] {
      while (std::isdigit(static_cast<unsigned char>(*p)) || *p == '*' || *p == '$')
        takes_more |= !std::isdigit(static_cast<unsigned char>(*p++));
    };
    while (one_of(*p, "-+ #0'I")) ++p;
    skip_count();
    if (*p == '.') {
      ++p;
      skip_count();
    }
    std::string length;
    while (one_of(*p, "hlLqjzZt")) length += *p++;
    out.push_back({static_cast<size_t>(start - text), kind_of(length, *p, takes_more)});
    if (*p == '\0') break;
  }
  return out;
}

void print_piece(const std::string &piece, arg_kind kind) {
  char out[256];
  switch (kind) {
    case arg_kind::none: std::snprintf(out, sizeof out, piece.c_str(), 0); break;
    case arg_kind::integer: std::snprintf(out, sizeof out, piece.c_str(), 42); break;
    case arg_kind::long_integer: std::snprintf(out, sizeof out, piece.c_str(), 42L); break;
    case arg_kind::long_long: std::snprintf(out, sizeof out, piece.c_str(), 42LL); break;
    case arg_kind::size: std::snprintf(out, sizeof out, piece.c_str(), size_t{42}); break;
    case arg_kind::pointer:
      std::snprintf(out, sizeof out, piece.c_str(), static_cast<void *>(out));
      break;
    case arg_kind::text: std::snprintf(out, sizeof out, piece.c_str(), "word"); break;
    case arg_kind::real: std::snprintf(out, sizeof out, piece.c_str(), 4.2); break;
    case arg_kind::unknown: std::abort();
  }
}

// Prints the translation piece by piece, each conversion with an argument
// of the kind the built-in text's conversion at its place takes.
void print_translation(const char *builtin, const char *translated) {
  const std::vector<conversion> want = conversions_of(builtin);
  for (const conversion &c : want)
    if (c.kind == arg_kind::unknown) return;  // a built-in text this test cannot feed
  const std::vector<conversion> have = conversions_of(translated);
  if (have.size() != want.size()) std::abort();
  const std::string text(translated);
  std::string head = text.substr(0, have.empty() ? text.size() : have[0].start);
  char out[256];
  std::snprintf(out, sizeof out, "%s", head.c_str());
  for (size_t i = 0; i < have.size(); i++) {
    const size_t end = i + 1 < have.size() ? have[i + 1].start : text.size();
    if (have[i].kind != want[i].kind) std::abort();
    print_piece(text.substr(have[i].start, end - have[i].start), want[i].kind);
  }
}

// The component, built-in text and translation an input gives: byte 0
// chooses the catalogue's row (then bytes 1 and 2 name it, the rest is the
// translation) or a component (then a built-in text of its own, a NUL byte
// and the translation follow).
struct texts {
  int32_t component;
  std::string builtin;
  std::string translated;
};

bool texts_of(const uint8_t *data, size_t size, texts &t) {
  if (size < 1) return false;
  const std::string rest(reinterpret_cast<const char *>(data) + 1, size - 1);
  const int32_t components[] = {DIAG_COMP_EDGCPFE, DIAG_COMP_FORT, DIAG_COMP_DRIVER,
                                DIAG_COMP_DIAG};
  if (data[0] < std::size(components)) {
    const size_t nul = rest.find('\0');
    if (nul == std::string::npos) return false;
    t = {components[data[0]], rest.substr(0, nul), rest.substr(nul + 1)};
    return true;
  }
  if (rest.size() < 2) return false;
  const diag_rec &d =
      diags[(static_cast<unsigned char>(rest[0]) << 8 | static_cast<unsigned char>(rest[1])) %
            diags_max];
  if (d.text == nullptr) return false;
  t = {d.component, d.text, rest.substr(2)};
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const in_fuzz_dir here;
  static const bool started = [] {
    start_fuzz_messages();
    return true;
  }();
  (void)started;
  texts t;
  if (!texts_of(data, size, t)) return -1;
  if (!diag_verify_fillins(t.component, t.builtin.c_str(), t.translated.c_str())) return 0;
  // The C/C++ front end's texts are its own formats, never printed here.
  if (t.component != DIAG_COMP_EDGCPFE) print_translation(t.builtin.c_str(), t.translated.c_str());
  return 0;
}
