// The store of installation facts: the spec list, its growing buffers, the
// conditions over the option table and the expansion language set out in
// cfg_store.h. main sets it up and GCC discovery sets specs; the install
// layout, the link and the assembler read them.

#include "driver/target/cfg_store.h"

#include <cstdlib>
#include <cstring>

#include "driver/base/drvmsg.h"
#include "driver/base/strings_paths.h"
#include "driver/options/optvalue.h"
#include "driver/run/orderly_exit.h"

namespace {

// Every buffer of the store grows to the next multiple of this many bytes.
constexpr int64_t kBufferStep = 255;

// A growing byte buffer; its text is not terminated while it grows.
struct text_buf {
  char *data = nullptr;
  int64_t capacity = 0;
  int64_t length = 0;
};

// A buffer used for one name or word only.
struct scratch_buf : text_buf {
  scratch_buf() = default;
  scratch_buf(const scratch_buf &) = delete;
  scratch_buf &operator=(const scratch_buf &) = delete;
  ~scratch_buf() { std::free(data); }
};

// One spec. Made once, never freed; the list is newest first.
struct cfg_var {
  char *name;
  text_buf raw;
  int64_t raw_cursor;  // parse position during an expansion, 0 at rest
  text_buf exp;        // the last expansion; exp.length is its end
  int64_t exp_start;   // where its trimmed text begins
  uint8_t busy;        // 1 while the spec is being expanded
  cfg_var *next;
};

cfg_var *cfg_var_list = nullptr;
const option_rec *cfg_options = nullptr;
int32_t cfg_options_len = 0;

void reserve(text_buf &b, int64_t needed) {
  if (needed <= b.capacity) return;
  int64_t capacity = (needed + kBufferStep - 1) / kBufferStep * kBufferStep;
  void *grown = std::realloc(b.data, static_cast<size_t>(capacity));
  if (grown == nullptr) out_of_memory();
  b.data = static_cast<char *>(grown);
  b.capacity = capacity;
}

void append(text_buf &b, const char *text, int64_t n) {
  if (n == 0) return;  // an empty buffer has no data to copy into
  reserve(b, b.length + n);
  std::memcpy(b.data + b.length, text, static_cast<size_t>(n));
  b.length += n;
}

void append(text_buf &b, char c) { append(b, &c, 1); }

// The buffer's text, terminated.
const char *terminated(text_buf &b) {
  reserve(b, b.length + 1);
  b.data[b.length] = '\0';
  return b.data;
}

cfg_var *find_spec(const char *name) {
  for (cfg_var *v = cfg_var_list; v != nullptr; v = v->next)
    if (std::strcmp(v->name, name) == 0) return v;
  return nullptr;
}

cfg_var *find_or_make_spec(const char *name) {
  if (cfg_var *v = find_spec(name)) return v;
  auto *v = static_cast<cfg_var *>(drv_malloc(sizeof(cfg_var)));
  *v = cfg_var{drv_strdup(name), {}, 0, {}, 0, 0, cfg_var_list};
  cfg_var_list = v;
  return v;
}

// ---- Conditions over the option table ------------------------------------

// Whether the option the entry stands for is in effect, read from the
// globals its handler writes.
bool entry_in_effect(const option_rec &e) {
  switch (e.target_kind) {
    case TK_FLAG:
    case TK_FLAG3: return *static_cast<const uint8_t *>(e.target) == e.value;
    case TK_VAL: {
      const int32_t current = *static_cast<const int32_t *>(e.target);
      return val_has_default(e.value) ? current == val_default(e.value) : current != 0;
    }
    case TK_NAME:
    case TK_STRING:
      switch (e.target2_kind) {
        case TK_FLAG:
        case TK_FLAG3: return *static_cast<const uint8_t *>(e.target2) == e.value;
        case TK_VAL: return *static_cast<const int32_t *>(e.target2) == e.value;
        default: return *static_cast<const char *const *>(e.target) != nullptr;
      }
    default: return false;
  }
}

// True when some entry of that name is in effect; entries that share the
// name are all tried.
bool option_in_effect(const char *name) {
  for (int32_t i = 0; i < cfg_options_len; i++)
    if (std::strcmp(cfg_options[i].name, name) == 0 && entry_in_effect(cfg_options[i])) return true;
  return false;
}

// ---- The expansion language ----------------------------------------------

// The character at the parse position; '\0' at the end of the text.
char at(const cfg_var &v) { return v.raw_cursor < v.raw.length ? v.raw.data[v.raw_cursor] : '\0'; }

void skip_blanks(cfg_var &v) {
  while (at(v) == ' ' || at(v) == '\t') v.raw_cursor++;
}

[[noreturn]] void syntax_error(const cfg_var &v) {
  error(msg::config_var_parse_error, v.name);
  driver_exit(1);
}

void expect(cfg_var &v, char c) {
  if (at(v) != c) syntax_error(v);
  v.raw_cursor++;
}

void parse_value(cfg_var &v, text_buf &out, const char *stops, bool on);
bool eval_expr(cfg_var &v);

// FACTOR: "!" FACTOR, "(" EXPR ")", or an option name.
bool eval_factor(cfg_var &v) {
  skip_blanks(v);
  if (at(v) == '!') {
    v.raw_cursor++;
    return !eval_factor(v);
  }
  if (at(v) == '(') {
    v.raw_cursor++;
    bool result = eval_expr(v);
    skip_blanks(v);
    expect(v, ')');
    return result;
  }
  scratch_buf word;
  parse_value(v, word, " \t|&)?", true);
  return option_in_effect(terminated(word));
}

// TERM: FACTOR { "&" FACTOR }. Every operand is parsed, so that an error
// anywhere in the condition is found.
bool eval_term(cfg_var &v) {
  bool result = eval_factor(v);
  for (;;) {
    skip_blanks(v);
    if (at(v) != '&') return result;
    v.raw_cursor++;
    bool next = eval_factor(v);
    result = result && next;
  }
}

// EXPR: TERM { "|" TERM }.
bool eval_expr(cfg_var &v) {
  bool result = eval_term(v);
  for (;;) {
    skip_blanks(v);
    if (at(v) != '|') return result;
    v.raw_cursor++;
    bool next = eval_term(v);
    result = result || next;
  }
}

const char *read_spec(cfg_var &v);

// "%(" NAME ")": the named spec's expansion.
void parse_reference(cfg_var &v, text_buf &out, bool on) {
  skip_blanks(v);
  scratch_buf name;
  parse_value(v, name, " \t\n)", true);
  skip_blanks(v);
  expect(v, ')');
  cfg_var *target = find_spec(terminated(name));
  const char *value = target != nullptr ? read_spec(*target) : nullptr;
  if (value != nullptr && on) append(out, value, static_cast<int64_t>(std::strlen(value)));
}

// "%{" COND "?" THEN [";" ELSE] "}", all on one line. The branch not taken
// is still parsed, with its output off.
void parse_conditional(cfg_var &v, text_buf &out, bool on) {
  bool cond = eval_expr(v);
  expect(v, '?');
  parse_value(v, out, ";}\n", on && cond);
  if (at(v) == ';') {
    v.raw_cursor++;
    parse_value(v, out, "}\n", on && !cond);
  }
  expect(v, '}');
}

// After a "%".
void parse_directive(cfg_var &v, text_buf &out, bool on) {
  switch (at(v)) {
    case '%':
      v.raw_cursor++;
      if (on) append(out, '%');
      return;
    case '(':
      v.raw_cursor++;
      parse_reference(v, out, on);
      return;
    case '{':
      v.raw_cursor++;
      parse_conditional(v, out, on);
      return;
    default: syntax_error(v);
  }
}

// Expands from the parse position up to the end of the text, a NUL or a
// character of `stops` (left unread), into `out` while `on` holds.
void parse_value(cfg_var &v, text_buf &out, const char *stops, bool on) {
  for (;;) {
    char c = at(v);
    if (c == '\0' || std::strchr(stops, c) != nullptr) return;
    v.raw_cursor++;
    if (c == '%')
      parse_directive(v, out, on);
    else if (on)
      append(out, c);
  }
}

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// Expands the spec into its own buffer, guarded against referring to
// itself; null for an empty result.
const char *read_spec(cfg_var &v) {
  if (v.busy) return nullptr;
  const int64_t saved_cursor = v.raw_cursor;
  v.busy = 1;
  v.exp_start = 0;
  v.exp.length = 0;
  parse_value(v, v.exp, "", true);
  while (v.exp_start < v.exp.length && is_blank(v.exp.data[v.exp_start])) v.exp_start++;
  while (v.exp.length > v.exp_start && is_blank(v.exp.data[v.exp.length - 1])) v.exp.length--;
  v.busy = 0;
  v.raw_cursor = saved_cursor;
  const char *text = terminated(v.exp) + v.exp_start;
  return text[0] != '\0' ? text : nullptr;
}

void replace_raw(cfg_var &v, const char *text, int64_t n) {
  v.raw.length = 0;
  v.raw_cursor = 0;
  append(v.raw, text, n);
}

}  // namespace

void cfg_init(const option_rec *table, int32_t count) {
  cfg_options = table;
  cfg_options_len = count;
}

void cfg_add_spec_value(const char *name, const char *value) {
  cfg_var *v = find_or_make_spec(name);
  if (value == nullptr || value[0] == '\0')
    replace_raw(*v, "", 0);
  else if (value[0] == '+')
    append(v->raw, value + 1, static_cast<int64_t>(std::strlen(value + 1)));
  else
    replace_raw(*v, value, static_cast<int64_t>(std::strlen(value)));
}

void cfg_set_spec_literal(const char *name, const char *text) {
  cfg_var *v = find_or_make_spec(name);
  replace_raw(*v, "", 0);
  for (const char *p = text != nullptr ? text : ""; *p != '\0'; p++) {
    if (*p == '%') append(v->raw, '%');
    append(v->raw, *p);
  }
}

bool cfg_spec_has_text(const char *name) {
  const cfg_var *v = find_spec(name);
  return v != nullptr && v->raw.length > 0;
}

const char *cfg_get_spec_value(const char *name) {
  cfg_var *v = find_spec(name);
  return v != nullptr ? read_spec(*v) : nullptr;
}
