// The diagnostics engine: the message catalogue of the whole compiler family,
// the emission of one report as at most one diagnostic line, start-up from
// the driver's settings, translated texts and the id lookups.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>

// ---- The catalogue -------------------------------------------------------

// One message. Message numbers are the indices into `diags`.
struct diag_rec {
  int32_t numeric_id;        // printed in lines, typed in control lists
  const char *mnemonic;      // accepted wherever an id is
  int32_t component;         // index into diag_component_name
  uint32_t group_bits;       // OR of diag_group_val bits
  int32_t severity;          // default diag_severity
  int32_t reserved;          // carried for the front end, never read here
  int32_t default_enabled;   // start of the enable decision
  const char *text;          // built-in printf-style text
  const char *verbose_text;  // extra text in verbose mode, or null
};

enum diag_severity : int32_t {
  DIAG_SEV_NONE = 0,
  DIAG_SEV_ERROR = 1,
  DIAG_SEV_ERROR_NO_ID = 2,
  DIAG_SEV_CMDLINE_ERROR = 3,
  DIAG_SEV_INTERNAL_ERROR = 4,
  DIAG_SEV_CATASTROPHIC_ERROR = 5,
  DIAG_SEV_WARNING = 6,
  DIAG_SEV_CMDLINE_WARNING = 7,
  DIAG_SEV_REMARK = 8,
  DIAG_SEV_CMDLINE_REMARK = 9,
  DIAG_SEV_TEXT = 10,
};

enum diag_component : int32_t {
  DIAG_COMP_EDGCPFE = 0,
  DIAG_COMP_FORT = 1,
  DIAG_COMP_DRIVER = 2,
  DIAG_COMP_DIAG = 6,
};

inline constexpr int32_t diags_max = 6526;
inline constexpr int32_t diag_severity_num = 11;
inline constexpr int32_t diag_component_num = 16;
inline constexpr int32_t diag_group_num = 28;

extern const diag_rec diags[diags_max];
extern const char *const diag_severity_name[diag_severity_num];
extern const char *const diag_component_name[diag_component_num];
extern const int32_t diag_component_min_id_val[diag_component_num];
extern const char *const diag_group_name[diag_group_num];
extern const uint32_t diag_group_val[diag_group_num];  // 0 for the names without a bit

// ---- Start-up inputs -----------------------------------------------------
//
// The command-line reader sets these from the prescan's settings and then
// calls DIAG_Init once. Reports made before DIAG_Init use the engine's
// defaults: standard error, ids on, empty lists, built-in texts.
//
// The four list strings are comma-joined items (the reader joins each of its
// driver vectors with ","); a "," preceded by "\" does not separate and stays
// in its item. Null means an empty list.
//   enable/disable: entries "E:item" or "D:item"; an item is an id, a
//                   mnemonic, "all", "error", "warn", "remark", a component
//                   name or a group name; later entries override earlier.
//   error, warning, remark: ids, mnemonics, "all" or the class words
//                   "error", "warn", "remark"; a message named in a list is
//                   reported with that list's class.
extern const char *diag_driver_enable_disable_string;
extern const char *diag_driver_error_string;
extern const char *diag_driver_warning_string;
extern const char *diag_driver_remark_string;
extern const char *diag_driver_output_file_string;  // null: standard error
extern const char *diag_driver_prog_name;       // driver's directory, "/", name; null if unknown
extern int diag_driver_use_numbers_int;         // 1 ids in lines, 0 mnemonics
extern int diag_driver_message_catalog_int;     // 1 look for diagsf.cat
extern int diag_driver_verbose_int;             // 1 print verbose texts
extern int diag_driver_output_file_append_int;  // 1 append to the output file

// Set by DIAG_Init: the number of C/C++ front-end messages (component 0).
extern int32_t diag_num_edg_messages;

// ---- Operations ----------------------------------------------------------

// Builds the four lists, takes the flags, opens the output file
// (DIAG_output_file_not_opened and standard error when it cannot be opened;
// standard error without a word when a signal broke the open, as it breaks
// a FIFO's wait for its reader: the caller acts on its signal) and, when
// asked, opens the message catalogue: diagsf.cat through catopen,
// then with LANG cut at its first "." (LANG stays cut for the run and its
// children), then in the directory of diag_driver_prog_name.
void DIAG_Init();

// Closes the diagnostic output file; later reports go to standard error.
// A close that fails is told to the output-failed hook. Safe to call more
// than once.
void DIAG_End();

// 1 while the diagnostic output file named at start-up is open and takes
// the reports; 0 when none was named, when it could not be opened or has
// been given up (the reports then go to standard error) and after DIAG_End.
int DIAG_Output_File_Open();

// What the engine calls when the diagnostic output file stops taking what
// is written to it (a write, a flush or the close fails), with the file's
// name and the errno of the failure. The engine has then given the file up:
// the reports go to standard error from that one on, the report or text
// that failed included, and so does what the hook reports. With none
// installed the engine goes on there without a word of its own.
using diag_output_failed_hook = void (*)(const char *file, int cause);
void DIAG_Set_Output_Failed(diag_output_failed_hook hook);

// What the engine calls when the diagnostic output file takes no more for
// now: a file that is no regular file (a FIFO, a pipe to a collector) is
// written without blocking, and the hook waits until descriptor `fd` takes
// more. It returns true to go on writing, false to drop the rest of the
// text (the run is ending); the file is not given up. With none installed
// the engine waits by poll.
using diag_write_wait_hook = bool (*)(int fd);
void DIAG_Set_Write_Wait(diag_write_wait_hook hook);

// Writes `size` bytes as they stand where the reports go (the diagnostic
// output file, else standard error) and flushes them, with the check of a
// report: a file that does not take them is given up as above. The text
// goes to the file in one write where the file takes it whole, so that
// runs appending to one file do not interleave.
void DIAG_Write_Text(const char *text, size_t size);

// What the engine calls when memory for its lists, names or ids runs out;
// it must not return. The driver installs its out-of-memory error at
// start-up; with none installed the engine prints "out of memory" on
// standard error and exits with status 1.
using diag_out_of_memory_hook = void (*)();
void DIAG_Set_Out_Of_Memory(diag_out_of_memory_hook hook);

// Bit 30 of a severity word starts the enable decision from on, bit 31 (when
// bit 30 is clear) from off; the low 30 bits, when not zero, are the severity.
inline constexpr uint32_t DIAG_FORCE_ENABLE = 0x40000000u;
inline constexpr uint32_t DIAG_START_DISABLED = 0x80000000u;
inline constexpr uint32_t DIAG_SEVERITY_MASK = 0x3fffffffu;

// Returns the complete text to print in place of the formatted message.
using diag_formatter = char *(*)(const char *text, va_list args);

// One report: at most one line "name: severity #id: text". The name heads
// the line (null for none), a line number above 0 follows it as "(n)", the
// column is not printed. A message number outside the catalogue reports
// DIAG_diag_id_not_found and exits with status 1.
void DIAG_Message_Vargs(uint32_t severity_word, const char *name, int32_t line, int32_t column,
                        diag_formatter formatter, int32_t msg, va_list args);
void DIAG_Message(uint32_t severity_word, const char *name, int32_t line, int32_t column,
                  diag_formatter formatter, int32_t msg, ...);

// The text to use for a message: the verified translation when a catalogue
// is in use, else the built-in text. Never null for a message in range.
const char *DIAG_Get_Message_String(int32_t msg);

// The number of lines written at an error severity (1 to 5) for reports
// whose own severity was of another class: those the error list moved. The
// driver ends such a run with a status of at least 1.
int32_t DIAG_Promoted_Error_Count();

// The decimal id (a new string) of the first message with this mnemonic, or null.
char *DIAG_Get_Numeric_Id(const char *mnemonic);

// The mnemonic of the first message whose id is the number in `text`
// (atoi-style), as the table's own string, or null.
const char *DIAG_Get_Mnemonic_Id(const char *text);
