// The bodies of the later reconciliation steps, from the build date to the
// conflicts that end the run and the target's last fix-ups. reconcile.cpp
// orders them; those fix-ups are target/target_fixups.

#include "driver/reconcile/reconcile_late.h"

#include <cctype>
#include <cstdint>
#include <cstring>
#include <ctime>

#include "diag/diag.h"
#include "driver/base/drvmsg.h"
#include "driver/base/globals.h"
#include "driver/base/strings_paths.h"
#include "driver/files/tempfiles.h"
#include "driver/host/version.h"
#include "driver/options/options.h"
#include "driver/options/target_values.h"
#include "driver/reconcile/opt_level.h"
#include "driver/reconcile/profile_ipo_checks.h"
#include "driver/reconcile/reconcile_state.h"
#include "driver/run/orderly_exit.h"
#include "driver/run/tool_output.h"
#include "driver/target/gcc_discovery.h"
#include "driver/target/target_fixups.h"

namespace {

constexpr int32_t gcc_version_min = 320;
constexpr int32_t gcc_version_max = 430;
constexpr int32_t abi_version_from_gcc = 340;  // GCC 3.4 changed the C++ ABI
constexpr size_t build_date_digits = 8;

// The leading digits of the build stamp when there are exactly eight, else
// today's date in the same form.
const char *build_date_from(const char *stamp) {
  size_t digits = 0;
  while (stamp != nullptr && std::isdigit(static_cast<unsigned char>(stamp[digits]))) digits++;
  char date[32];
  if (digits == build_date_digits) {
    std::memcpy(date, stamp, digits);
    date[digits] = '\0';
  } else {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    if (std::strftime(date, sizeof date, "%Y%m%d", &local) == 0) date[0] = '\0';
  }
  return drv_strdup(date);
}

// The -komp sub-options, which need the distributed-memory OpenMP.
bool komp_option_given() {
  return OPT_komp_sharable_argexprs_flag || OPT_komp_sharable_commons_flag ||
         OPT_komp_sharable_localsaves_flag || OPT_komp_sharable_modvars_flag ||
         OPT_komp_sharable_sections_flag || OPT_komp_propagation_flag ||
         OPT_komp_sharable_info_flag;
}

}  // namespace

void settle_build_date() { driver_build_date = build_date_from(version_minor_stamp_string()); }

void settle_gcc_compatibility() {
  OPT_gcc_macro_flag = 1;
  if (OPT_gcc_mode_flag3 == tri_state::not_given) OPT_gcc_mode_flag3 = 1;
  if (OPT_vocc_mode_flag3 == tri_state::not_given) OPT_vocc_mode_flag3 = 1;
  if (OPT_short_wchar_flag) {
    cfe_wchartype_define = "short unsigned int";
    cfe_wchartype_option = "-_W4";
  }
  if (OPT_gcc_version_val == 0) {
    OPT_gcc_version_val = get_gcc_version_value();
  } else if (OPT_gcc_version_val < gcc_version_min || OPT_gcc_version_val > gcc_version_max) {
    const int32_t given = OPT_gcc_version_val;
    OPT_gcc_version_val = given < gcc_version_min ? gcc_version_min : gcc_version_max;
    warn(msg::invalid_value_int1_for_option2_assuming_int3, given, "-", "gcc-version",
         OPT_gcc_version_val);
  }
  OPT_abi_version_val = OPT_gcc_version_val >= abi_version_from_gcc ? 3 : 2;
}

void settle_ip_and_intrinsic_markers() {
  if (OPT_optim_interproc_flag3 == 1 || OPT_optim_ipo_level_val != 0)
    user_set_ip_flag = 1;
  else if (OPT_optim_interproc_flag3 == 0)
    user_set_ip_off_flag = 1;
  if (OPT_optim_intrins_flag3 == 1) user_set_intrins_flag = 1;
}

void settle_tracing_configuration() {
  if (OPT_thread_tool_val == thread_tool::zephrel) OPT_kelvane_sysconfig_name = "zephrel10.ini";
}

void drop_sharable_propagation_without_ipo() {
  if (!OPT_komp_propagation_flag || OPT_optim_ipo_level_val != 0) return;
  cmdline_warn(msg::option1_no_effect_without_option2, "-", "komp-sharable-propagation", "-",
               "ipo");
  OPT_komp_propagation_flag = 0;
}

void redirect_tool_output() {
  if (OPT_self_check_flag) {
    drv_stderr = self_check_stderr_file = temp_name("stderr");
    drv_stdout = self_check_stdout_file = temp_name("stdout");
    rmv_add(self_check_stderr_file, MT_FILE);
    rmv_add(self_check_stdout_file, MT_FILE);
  }
  // The tools write where the driver's own reports go: into the diagnostic
  // file while the engine holds it open, else on standard error, as the
  // engine's own lines do once it could not open the file. They reach the
  // file through the engine, which checks every write (tool_output.h).
  const bool to_diag_file =
      OPT_diag_driver_output_file_string != nullptr && DIAG_Output_File_Open();
  if (to_diag_file) drv_stdout = drv_stderr = OPT_diag_driver_output_file_string;
  set_tools_diag_file(to_diag_file ? OPT_diag_driver_output_file_string : nullptr);
}

void settle_profile_data_order() {
  if (OPT_optim_pgo_phase_val == pgo_phase::gen_globdata) OPT_optim_pgo_data_order_flag = 1;
}

void settle_inline_level_range() {
  // -1 is "not given"; the reader lets through any smaller number.
  if (OPT_optim_inline_val >= -1 && OPT_optim_inline_val <= 2) return;
  warn(msg::invalid_value_int1_for_option2_assuming_int3, OPT_optim_inline_val, "-", "inline-level",
       0);
  OPT_optim_inline_val = 0;
}

void settle_gcc_style_inlining() {
  if (OPT_optim_gcc_inline_flag3 == tri_state::not_given) {
    if (OPT_optim_gcc_inline_func_flag3 == 1) OPT_optim_inline_val = 2;
    if (OPT_optim_gcc_inline_func_flag3 == 0) OPT_optim_inline_val = 1;
  } else if (OPT_optim_gcc_inline_flag3 == 1) {
    OPT_optim_inline_val = OPT_optim_gcc_inline_func_flag3 == 1 ? 2 : 1;
  } else {
    OPT_optim_inline_val = 0;
  }
}

void settle_profile_ipo_and_phase_outputs() {
  target_prevent_certain_option_combinations();
  fix_additional_options();
  target_fix_output_options_for_phase();
}

void settle_late_defaults() {
  if (OPT_optim_interproc_flag3 == tri_state::not_given)
    OPT_optim_interproc_flag3 = optim_interproc_flag3;
  link_with_morva_support_library_flag = 1;
  const bool preprocess_only = OPT_phaselim_val == phase::preprocess_to_stdout ||
                               OPT_phaselim_val == phase::preprocess_to_file;
  if (preprocess_only && OPT_cpp_fortran_src_val == -1)
    OPT_cpp_fortran_src_val = 2;  // every Fortran source is preprocessed
}

void settle_final_settings() {
  if (OPT_pie_flag3 == 1) OPT_pic_flag3 = 1;
  if (OPT_opt_report_phase_name != nullptr || OPT_opt_report_file_name != nullptr ||
      OPT_opt_report_routine_name != nullptr)
    OPT_opt_report_flag = 1;
  if (OPT_opt_report_flag) OPT_opt_report_sondar_flag = 1;
  self_check_be_name = OPT_self_check_name != nullptr ? drv_strdup(OPT_self_check_name)
                                                      : concat(be_name, self_check_be_name_ext);
}

// An object bisection range given only its lower end runs to the last
// object; the compiler proper and the IPO group runs read the upper end.
void settle_bisection_range() {
  if (OPT_optim_ipo_mo_val != ipo_objects::off && OPT_trovek_from_obj_val >= 0 &&
      OPT_trovek_to_obj_val < 0)
    OPT_trovek_to_obj_val = INT32_MAX;
}

void reject_conflicting_options() {
  const bool model_chosen = OPT_fp_model_safety_val != 0 || OPT_fp_model_eval_val != 0;
  if (model_chosen && OPT_optim_fpimprove_flag3 == 1)
    cmdline_error(msg::fp_model_and_fp_precision_not_supported, "-", "-model ");
  if (OPT_fp_model_except_flag3 == 1) {
    if (!model_chosen)
      cmdline_error(msg::fp_fast_default_fp_except_contradict, "-", "-model ", "-", "-model ");
    if (OPT_fp_model_safety_val == fp_safety::fast)
      cmdline_error(msg::fp_fast_fp_except_contradict, "-", "-model ", "-", "-model ");
  }
  if (OPT_openmp_val != openmp_mode::kolvet && OPT_openmp_val != openmp_mode::kolvet_profile &&
      komp_option_given()) {
    error(msg::komp_opt_requires_kolvet_opt, "-");
    driver_exit(1);
  }
}

void settle_target_last() { target_fix_options_and_globals_last(); }
