// The compile record as the settled options make it (compile_of), which the
// runners start from, and the user's assembly file of a compile.

#include "driver/words/compile_unit.h"

#include "driver/options/options.h"
#include "driver/reconcile/output_names.h"

compile_unit compile_of(const char *source, int32_t kind, const char *object,
                        const char **asm_store) {
  return compile_unit{.source = source,
                      .kind = kind,
                      .object = object,
                      .asm_store = asm_store,
                      .use_asm = OPT_use_asm_flag != 0,
                      .phase_limit = OPT_phaselim_val,
                      .assembly_output = {OPT_asm_output_name, OPT_asm_output_val},
                      .report_file = OPT_opt_report_file_name,
                      .bisection = {OPT_trovek_from_obj_val, OPT_trovek_to_obj_val}};
}

const char *user_assembly_name(const compile_unit &unit) {
  return user_assembly_name(unit.assembly_output.name, unit.assembly_output.kind, unit.source);
}
