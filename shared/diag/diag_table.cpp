// The message catalogue: the rows of the .def files of this folder (the
// family rows written at build time from family_blocks.txt), expanded in
// message-number order into one constant table.
#include "diag/diag.h"
#include "diag/diag_internal.h"

namespace {

// The spellings the rows use for severities, components and groups.
constexpr int32_t DS_error = DIAG_SEV_ERROR;
constexpr int32_t DS_warning = DIAG_SEV_WARNING;
constexpr int32_t DS_remark = DIAG_SEV_REMARK;
constexpr int32_t DS_text = DIAG_SEV_TEXT;

constexpr int32_t DC_edgcpfe = 0, DC_fort = 1, DC_driver = 2, DC_ipo = 3, DC_pgo = 4, DC_sv = 5,
                  DC_diag = 6, DC_opt = 7, DC_optreport = 8, DC_il0 = 9, DC_ipo_optreport = 11,
                  DC_pgo_optreport = 12, DC_hlo_optreport = 13, DC_hpo_optreport = 14,
                  DC_il0_optreport = 15;

constexpr uint32_t DG_none = 0, DG_internal = 131072, DG_driver = 65536, DG_openmp = 262144,
                   DG_par = 524288, DG_vec = 1048576, DG_ssp = 2097152, DG_kelvane = 4194304,
                   DG_cpu_dispatch = 8388608;

}  // namespace

#define ENGINE_MSG(num, id, mn, sev, text)                                                         \
  {id, #mn, DC_diag, DG_none, DS_##sev, 0, 1, text, nullptr},
#define FAMILY_MSG(num, id, comp, mn, sev, grp, res, text)                                         \
  {id, #mn, DC_##comp, DG_##grp, DS_##sev, res, 1, text, nullptr},
#define DRIVER_MSG(num, id, mn, sev, grp, text)                                                    \
  {id, #mn, DC_driver, DG_##grp, DS_##sev, 0, 1, text, nullptr},

constexpr diag_rec diags[diags_max] = {
// The tables in the order of their numbers, not sorted as includes.
// clang-format off
#include "diag/engine_msgs.def"
#include "diag/family_front.def"
#include "diag/driver_msgs.def"
#include "diag/family_back.def"
    // clang-format on
};

#undef ENGINE_MSG
#undef FAMILY_MSG
#undef DRIVER_MSG

namespace {

// Every row names its own message number: it must be its index.
#define ENGINE_MSG(num, ...) num,
#define FAMILY_MSG(num, ...) num,
#define DRIVER_MSG(num, ...) num,
constexpr int32_t row_numbers[] = {
// The tables in the order of their numbers, not sorted as includes.
// clang-format off
#include "diag/engine_msgs.def"
#include "diag/family_front.def"
#include "diag/driver_msgs.def"
#include "diag/family_back.def"
    // clang-format on
};
#undef ENGINE_MSG
#undef FAMILY_MSG
#undef DRIVER_MSG

constexpr bool rows_in_number_order() {
  if (sizeof row_numbers / sizeof row_numbers[0] != diags_max) return false;
  for (int32_t i = 0; i < diags_max; ++i)
    if (row_numbers[i] != i) return false;
  return true;
}
static_assert(rows_in_number_order(), "a catalogue row is missing, extra or out of place");

// Each component is one block of consecutive messages with ascending ids.
constexpr bool blocks_ascend() {
  bool seen[diag_component_num] = {};
  for (int32_t i = 0; i < diags_max; ++i) {
    const diag_rec &d = diags[i];
    if (d.component < 0 || d.component >= diag_component_num) return false;
    bool continues = i > 0 && diags[i - 1].component == d.component;
    if (continues ? d.numeric_id <= diags[i - 1].numeric_id : seen[d.component]) return false;
    seen[d.component] = true;
  }
  return true;
}
static_assert(blocks_ascend(), "a component's messages must form one block of ascending ids");

constexpr int32_t count_component(int32_t component) {
  int32_t n = 0;
  for (const diag_rec &d : diags) n += d.component == component;
  return n;
}

}  // namespace

// Read by DIAG_Init; the compiler counts.
constexpr int32_t diag_edg_message_count = count_component(DIAG_COMP_EDGCPFE);
