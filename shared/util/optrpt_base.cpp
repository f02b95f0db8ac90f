// The optimisation-report phase names and masks.
#include "util/optrpt_base.h"

#include <cstdio>
#include <cstring>
#include <iterator>

namespace {

// A name's index is its phase number and its position in the mask, so reordering the names changes
// what a mask means.
constexpr const char *optrpt_base_names[] = {
    // clang-format off
    "first",
    "ipo", "ipo_inl", "ipo_cp", "ipo_align", "ipo_modref", "ipo_lpt", "ipo_subst",
    "ipo_ratt", "ipo_vaddr", "ipo_pdce", "ipo_dp", "ipo_gprel", "ipo_pmerge",
    "ipo_dstat", "ipo_fps", "ipo_ppi", "ipo_unref", "ipo_wp", "ipo_dl", "ipo_psplit",
    "ilo", "ilo_lowering", "ilo_strength_reduction", "ilo_reassociation",
    "ilo_copy_propagation", "ilo_convert_insertion", "ilo_convert_removal",
    "ilo_int_in_fp", "ilo_tail_recursion",
    "hlo", "hlo_fusion", "hlo_distribution", "hlo_scalar_replacement", "hlo_unroll",
    "hlo_prefetch", "hlo_loadpair", "hlo_linear_trans", "hlo_opt_pred",
    "hlo_data_trans", "hlo_string_shift_replace", "hlo_reroll",
    "hlo_array_contraction", "hlo_scalar_expansion", "hlo_loop_collapsing",
    "hpo", "hpo_analysis", "hpo_openmp", "hpo_threadization", "hpo_vectorization",
    "pgo", "zephrel", "all",
    "last",
    // clang-format on
};
static_assert(std::size(optrpt_base_names) == OPTRPT_PHASE_LAST + 1);

// ASCII case folding only: the phase names are ASCII and the result must
// not depend on the locale.
char fold(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// A name shorter than the prefix fails at its own terminator, so neither pointer runs past its
// text. An empty prefix matches every name.
bool begins_with_folded(const char *name, const char *prefix) {
  for (; *prefix; ++prefix, ++name)
    if (*name == '\0' || fold(*name) != fold(*prefix)) return false;
  return true;
}

}  // namespace

// The caller's buffer must hold OPTRPT_MASK_SIZE characters, as the terminator goes in at index
// 53.
int32_t OPTRPT_Init_Phases(char *mask) {
  std::memset(mask, '0', OPTRPT_PHASE_LAST);
  mask[OPTRPT_PHASE_LAST] = '\0';
  return 1;
}

// Only ever sets positions, so successive calls add up and the mask must have been through
// OPTRPT_Init_Phases first. "ipo" sets positions 1 to 20, "IPO_P" sets 10, 13, 15 and 20, and
// "all" sets just its own, 52.
int32_t OPTRPT_Set_Phase(char *mask, const char *phase) {
  int32_t selected = 0;
  // The bounds leave out "first" and "last", so neither can be selected by name.
  for (int32_t i = 1; i < OPTRPT_PHASE_LAST; ++i) {
    if (begins_with_folded(optrpt_base_names[i], phase)) {
      mask[i] = '1';
      selected = 1;
    }
  }
  return selected;
}

// Unlike the selection, this also gives the bounding names at 0 and 53; an index beyond them gives
// null.
const char *OPTRPT_Phase_Name(int32_t index) {
  if (index < 0 || index > OPTRPT_PHASE_LAST) return nullptr;
  return optrpt_base_names[index];
}

void do_opt_report_help() {
  std::fputs("\nMorva(R) Compiler Optimization Report Phases\n", stdout);
  std::fputs("usage:  -opt_report_phase <phase>\n\n", stdout);
  for (int32_t i = 1; i < OPTRPT_PHASE_LAST; ++i) std::printf("\t%s\n", optrpt_base_names[i]);
  std::fflush(stdout);
}
