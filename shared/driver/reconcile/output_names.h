// The output names of a run and the options that only print a fact: an
// output name that cannot serve several sources is refused, "--version",
// "-print-multi-lib" and "-dumpmachine" are answered (the run ends there
// with status 0), and every source's object, the executable, the link map
// and the diagnostic file are named. Steps of the reconciliation
// (reconcile.h), after the "-o" name has been moved to the phase's output;
// the output guard's checks (output_guard.h) stand between them and after.
// The names a source's own outputs take (its preprocessed and assembly
// files) are here too, for the steps, the word builders and the guard.
#pragma once

#include <cstdint>

// Holds the number text of "--version": set when that option is answered.
extern const char *numerical_version_str;

// The step that answers the first print-only option given
// (answer_print_only_option) and then ends the run with status 0; returns
// when none is given.
void end_after_print_only_option();

// The step that names the outputs: name_objects, then name_link_outputs.
void name_outputs();

// "-o" for the assembly or object of more than one source: command-line
// error `multiple_sources_not_allowed_with_dasho`
// (`multiple_sources_option1_must_specify_dir` on the Windows target),
// status 1. A missing directory for the executable: error
// `dir_does_not_exist`, status 1.
void refuse_output_names_for_several_sources();
// Prints the answer of the first print-only option given on standard
// output; returns 1 when one was answered, else 0.
int32_t answer_print_only_option();
// Every source's object name, in its slot of objlibuv; only when a compile
// runs. An object "-save-temps" keeps in a run that links is a temporary
// whose copy is planned (kept_object_name).
void name_objects();
// The executable, link map and diagnostic-file names; only when a compile
// runs. An internal error (site `link_base_name_missing`) when there is
// nothing to name them after.
void name_link_outputs();

// ---- The names of a source's outputs ------------------------------------
// Naming rules the steps, the word builders and the output guard share.

// Whether `kind` is a free-form Fortran source (".f90" and its kin).
bool is_free_form_kind(int32_t kind);

// Whether a Fortran source of `kind` goes through cardo before the compiler
// proper ("-cpp" on, or not given and a suffix that asks for it).
bool preprocessed_before_compile(int32_t kind);

// The name of its preprocessed output in the current directory when
// "-save-temps" or "-keep" keeps it (the base name with ".i" or ".i90");
// null when it is not preprocessed or not kept, or when that name is the
// source itself (it is then preprocessed into a temporary).
const char *kept_preprocessed_name(const char *source, int32_t kind);

// The preprocessed output name of "-P": the "-o" name, or the base name
// with the suffix of the source's form; null for a kind cardo does not read.
const char *preprocess_only_output(const char *source, int32_t kind);

// The assembly file the user asked for when compiling `source`: named by the
// assembly output option, else after the source in the current directory.
const char *user_assembly_name(const char *source);
// The same for an assembly output `name` of output_kind `kind` (null for
// none), as a run that names its own assembly file has it.
const char *user_assembly_name(const char *name, int32_t kind, const char *source);

// The assembly file of `source` in the current directory: its base name
// with the assembly suffix (what "-save-temps" keeps when the driver
// assembles).
const char *assembly_in_current_dir(const char *source);

// The object "-save-temps" keeps of source s (its index in sourcev) in a run
// that links: its base name with the object suffix in the current
// directory; the compile writes it under a temporary name, and the step that
// makes it whole places the copy (kept_files.h). Null when the object is no
// kept intermediate.
const char *kept_object_name(int32_t s);

// The compiler proper's backup assembly file that "-save-temps" keeps:
// beside the first item of the link list (an object made for the link
// counts under the source's own object name), with "_as_" and the assembly
// suffix. Internal error when the link list is empty.
const char *kept_backup_assembly_name();
