// The engine's name tables and the start-up inputs the command-line reader sets.
#include "diag/diag.h"
#include "diag/diag_internal.h"

// Indexed by diag_severity. Entry 0 is null because a zero severity in a report's severity word
// keeps the message's own severity instead.
const char *const diag_severity_name[diag_severity_num] = {
    nullptr,          "error",
    "error",          "command line error",
    "internal error", "catastrophic error",
    "warning",        "command line warning",
    "remark",         "command line remark",
    "text",
};

// Indexed by a record's component. The enable/disable list also accepts these words as items,
// compared whole and case-sensitively.
const char *const diag_component_name[diag_component_num] = {
    "edgcpfe",       "fort",          "driver",
    "ipo",           "pgo",           "sv",
    "diag",          "opt",           "optreport",
    "il0",           "ecg_optreport", "ipo_optreport",
    "pgo_optreport", "hlo_optreport", "hpo_optreport",
    "il0_optreport",
};

// Parallel to diag_component_name, in ascending order.
const int32_t diag_component_min_id_val[diag_component_num] = {
    0,     5000,  10000, 11000, 11500, 12000, 13000, 13200,
    15000, 18000, 20000, 22000, 24000, 25000, 26000, 27000,
};

// Parallel to diag_group_val. Entry 0 is null, so a search has to start at 1, as strcmp must not
// be given a null pointer.
const char *const diag_group_name[diag_group_num] = {
    nullptr,    "default",      "64bit",         "64bitptrs",   "alignment", "c_to_cxx",
    "defunct",  "noc89",        "noc99",         "obsolescent", "overflow",  "performance",
    "portable", "preprocessor", "question_code", "return",      "uninit",    "unused",
    "driver",   "internal",     "openmp",        "par",         "vec",       "ssp",
    "kelvane",  "cpu-dispatch", "il0",           "hlo",
};

// Entries 2 to 26 hold 1 << (index - 2): "performance" at index 11 has 1 << 9 = 512. A name whose
// value is 0 ("default", "hlo") matches no message's group bits.
const uint32_t diag_group_val[diag_group_num] = {
    0,      0,      1,       2,       4,       8,       16,       32,    64,    128,
    256,    512,    1024,    2048,    4096,    8192,    16384,    32768, 65536, 131072,
    262144, 524288, 1048576, 2097152, 4194304, 8388608, 16777216, 0,
};

// DIAG_Init copies the strings it is given here, so they need to last only until it returns.
const char *diag_driver_enable_disable_string = nullptr;
const char *diag_driver_error_string = nullptr;
const char *diag_driver_warning_string = nullptr;
const char *diag_driver_remark_string = nullptr;
const char *diag_driver_output_file_string = nullptr;
const char *diag_driver_prog_name = nullptr;
int diag_driver_use_numbers_int = 1;
int diag_driver_message_catalog_int = 0;
int diag_driver_verbose_int = 0;
int diag_driver_output_file_append_int = 0;

int32_t diag_num_edg_messages = 0;

// Engine state: the start-up defaults hold until DIAG_Init runs.
diag_list diag_error_args{};
diag_list diag_warning_args{};
diag_list diag_remark_args{};
diag_list diag_enable_disable_args{};
// Same value as the default of diag_driver_use_numbers_int, so lines show ids both before and
// after a start-up that leaves that input alone.
int diag_use_numbers_flag = 1;
int diag_verbose_flag = 0;
int diag_output_file_append_flag = 0;
int diag_use_message_catalog_flag = 0;
int use_diag_message_catalog = 0;
nl_catd diag_message_catalog = nullptr;  // valid only while use_diag_message_catalog
const char *diag_output_file_name = nullptr;
const char *diag_prog_name = nullptr;
// A counter rather than a flag, since each engine report adds one on entry and takes it off at its
// end, and such reports can nest.
int diag_engine_depth = 0;
