// The matcher's body: the whole names and abbreviations among the table
// entries of the word's first character, each checked for its argument form.
// The table is options_table.cpp; the reader that asks is cmdline.cpp.

#include "driver/cmdline/optmatch.h"

#include <cctype>
#include <cstring>

#include "driver/base/drvmsg.h"
#include "driver/base/strings_paths.h"

uint32_t features_mask = 0;

namespace {

// The word "-" alone; no entry bears this name.
char stdin_placeholder[] = "sTdIn_";

// What one entry's evaluation gives: a code, and when accepted the
// handler's argument and whether the separate word was taken.
struct arg_result {
  int32_t code = MATCH_NONE;
  const char *value = nullptr;
  bool took_separate = false;
};

// The state of one match. Only the chosen entry's own evaluation decides
// the value and the separate-word mark.
struct match_state {
  const char *separate = nullptr;
  int32_t code = MATCH_NONE;
  int32_t last_index = 0;
  int32_t chosen = 0;
  bool have_candidate = false;
  bool done = false;  // accepted at once, or ambiguous
  arg_result result;
};

bool type_ok(const option_rec &e, const char *arg) {
  return option_type_matches_arg_type(e.arg_type, arg_to_type(arg)) != 0;
}

bool keyword_prefix_ok(const char *arg, const char *keyword) {
  size_t n = std::strlen(keyword);
  return std::strncmp(arg, keyword, n) == 0 && (arg[n] == '\0' || arg[n] == '=');
}

arg_result accept(const char *value, bool took_separate) {
  return {MATCH_ACCEPTED, value, took_separate};
}
arg_result refuse(int32_t code) { return {code, nullptr, false}; }

// The test an argument of the entry's form must pass: the keyword as a
// prefix, the whole keyword, or else the argument type.
arg_result check_arg(const option_rec &e, const char *arg, bool separate) {
  const char *keyword = e.arg_keyword != nullptr ? e.arg_keyword : "";
  if (e.arg_kind == arg_form::keyword_prefix_separate)
    return keyword_prefix_ok(arg, keyword) ? accept(arg, separate) : refuse(MATCH_BAD_KEYWORD);
  if (is_keyword_form(e.arg_kind))
    return std::strcmp(arg, keyword) == 0 ? accept(arg, separate) : refuse(MATCH_BAD_KEYWORD);
  return type_ok(e, arg) ? accept(arg, separate) : refuse(MATCH_WRONG_TYPE);
}

// Checks one entry's argument form against the attached part of the word
// (possibly empty) and the separate word (possibly absent).
arg_result eval_arg_info(const option_rec &e, const char *attached, const char *separate) {
  const bool has_attached = attached[0] != '\0';
  switch (e.arg_kind) {
    case arg_form::no_arg:
      return has_attached ? refuse(MATCH_NO_ARG_WANTED) : accept(nullptr, false);
    case arg_form::joined_or_missing:
      return has_attached ? check_arg(e, attached, false) : accept("", false);
    case arg_form::separate_or_missing:  // only a word that looks like no option or file
      if (has_attached) return refuse(MATCH_NOT_SEPARATE);
      if (separate != nullptr && separate[0] != '-' && std::strchr(separate, '.') == nullptr)
        return check_arg(e, separate, true);
      return accept("", false);
    case arg_form::joined:
    case arg_form::keyword_joined:
      return has_attached ? check_arg(e, attached, false) : refuse(MATCH_ARG_MISSING);
    case arg_form::separate:
    case arg_form::keyword_separate:
    case arg_form::keyword_prefix_separate:
      if (has_attached) return refuse(MATCH_NOT_SEPARATE);
      return separate != nullptr ? check_arg(e, separate, true) : refuse(MATCH_ARG_MISSING);
    case arg_form::joined_or_separate:
    case arg_form::keyword_joined_or_separate:
      if (has_attached) return check_arg(e, attached, false);
      return separate != nullptr ? check_arg(e, separate, true) : refuse(MATCH_ARG_MISSING);
  }
  fatal(site::argument_form_unknown);
}

const char *attached_after(const option_rec &e, const char *text, size_t len) {
  const char *a = text + len;
  if (may_be_joined(e.arg_kind) && (*a == ':' || *a == '=')) a++;
  return a;
}

arg_result evaluate(match_state &m, int32_t idx, const char *attached) {
  m.last_index = idx;
  return eval_arg_info(options[idx], attached, m.separate);
}

void choose(match_state &m, int32_t idx, const arg_result &r) {
  m.chosen = idx;
  m.result = r;
  m.code = MATCH_ACCEPTED;
}

// An abbreviating entry accepted: the first is the candidate, a second one
// makes the text ambiguous. A refusal keeps an existing candidate.
void note_abbreviation(match_state &m, int32_t idx, const arg_result &r) {
  if (r.code == MATCH_ACCEPTED) {
    if (m.have_candidate) {
      m.code = MATCH_AMBIGUOUS;
      m.done = true;
      return;
    }
    m.have_candidate = true;
    choose(m, idx, r);
    return;
  }
  m.code = m.have_candidate ? MATCH_ACCEPTED : r.code;
}

// An entry whose whole name begins the text: accepted, it ends the match at
// once; refused, its code stands until a later entry decides.
void try_whole_name(match_state &m, int32_t idx, const char *attached) {
  const arg_result r = evaluate(m, idx, attached);
  if (r.code != MATCH_ACCEPTED) {
    m.code = r.code;
    return;
  }
  choose(m, idx, r);
  m.done = true;
}

unsigned char lower(char c) {
  return static_cast<unsigned char>(std::tolower(static_cast<unsigned char>(c)));
}

// Case-sensitive entries of the text's first character: whole names that
// begin the text and names the text abbreviates.
void match_exact_group(match_state &m, const char *text, size_t n) {
  for (int32_t idx = options_index[static_cast<unsigned char>(text[0])];
       options[idx].name[0] == text[0]; idx++) {
    const option_rec &e = options[idx];
    const size_t len = static_cast<size_t>(e.name_len);
    if (e.match_mode == name_match::whole && !m.have_candidate &&
        std::strncmp(text, e.name, len) == 0) {
      try_whole_name(m, idx, attached_after(e, text, len));
      if (m.done) return;
    } else if (e.match_mode == name_match::abbrev && len >= n &&
               std::strncmp(e.name, text, n) == 0) {
      note_abbreviation(m, idx, evaluate(m, idx, attached_after(e, text, n)));
      if (m.done) return;
    }
  }
  if (m.have_candidate) m.done = true;
}

// Case-blind abbreviating entries of the lower-cased first character.
void match_caseblind_group(match_state &m, const char *text, size_t n) {
  const unsigned char first = lower(text[0]);
  for (int32_t idx = options_index[first];
       lower(options[idx].name[0]) == first && options[idx].name[0] != '\0'; idx++) {
    const option_rec &e = options[idx];
    const size_t len = static_cast<size_t>(e.name_len);
    if (e.match_mode == name_match::caseblind_abbrev && len >= n &&
        host_strnicmp(e.name, text, n) == 0) {
      arg_result r = evaluate(m, idx, attached_after(e, text, n));
      if (r.code == MATCH_ACCEPTED && std::strncmp(text, e.name, len) == 0) {
        choose(m, idx, r);
        m.done = true;
        return;
      }
      note_abbreviation(m, idx, r);
      if (m.done) return;
    }
  }
  if (m.have_candidate) m.done = true;
}

void report_failure(const match_state &m, const char *text) {
  const char *last = options[m.last_index].name;
  switch (m.code) {
    case MATCH_NONE: cmdline_warn(msg::ignoring_unknown_option1, "-", text); break;
    case MATCH_BAD_KEYWORD: cmdline_error(msg::invalid_argument_for_option1, "-", last);
    case MATCH_NO_ARG_WANTED:
      cmdline_warn(msg::ignoring_option1_no_argument_required, "-", last);
      break;
    case MATCH_ARG_MISSING: cmdline_warn(msg::ignoring_option1_argument_required, "-", last); break;
    case MATCH_WRONG_TYPE:
      cmdline_warn(msg::ignoring_option1_argument_of_wrong_type, "-", last);
      break;
    case MATCH_NOT_SEPARATE:
      cmdline_warn(msg::ignoring_option1_separate_argument_required, "-", last);
      break;
    case MATCH_AMBIGUOUS: cmdline_error(msg::ambiguous_option_specified, "-", text);
    default: fatal(site::match_failure_unknown);
  }
}

// The feature masks can only make an entry unavailable.
availability effective_avail(const option_rec &e) {
  return features_allow(e.feature_required, e.feature_excluded) ? e.avail
                                                                : availability::unsupported;
}

// Applies the chosen entry's availability; false when the option is dropped.
bool available(const option_rec &e) {
  switch (effective_avail(e)) {
    case availability::ignored: return false;
    case availability::unsupported: cmdline_remark(msg::option_not_supported, e.name); return false;
    case availability::deprecated:
      cmdline_remark(msg::deprecated_option_1, "-", e.name, "-");
      return true;
    case availability::supported: return true;
    case availability::refused: cmdline_error(msg::option_not_supported, e.name);
    case availability::only_64bit:
      if (OPT_drv_target_arch_val == word_size::bits_64) return true;
      cmdline_warn(msg::option_not_supported, e.name);
      return false;
    case availability::only_32bit:
      if (OPT_drv_target_arch_val == word_size::bits_32) return true;
      cmdline_warn(msg::option_not_supported, e.name);
      return false;
  }
  fatal(site::availability_unknown);
}

}  // namespace

option_handler find_option_handler(char *&text, const char *next, int32_t *index,
                                   const char **value, int32_t *word_index) {
  if (text[0] == '\0') text = stdin_placeholder;
  match_state m;
  m.separate = next;
  const size_t n = std::strcspn(text, ":=");
  for (;;) {
    match_exact_group(m, text, n);
    if (!m.done) match_caseblind_group(m, text, n);
    if (m.done || text[0] != '-') break;
    text[0] = 'f';  // a word typed with two dashes is tried as its "f" form
  }

  *index = 0;
  *value = nullptr;
  if (m.code != MATCH_ACCEPTED) {
    report_failure(m, text);
    return options[0].handler;
  }
  const option_rec &e = options[m.chosen];
  if (m.result.took_separate) ++*word_index;
  if (!available(e)) return options[0].handler;
  *index = m.chosen;
  *value = m.result.value;
  return e.handler;
}
