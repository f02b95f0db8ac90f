// The include words shared by cardo's command and the compiler proper's
// words: the trace collector's directory and the system directories.

#include "driver/words/include_words.h"

#include "driver/base/drvmsg.h"
#include "driver/base/globals.h"
#include "driver/base/include_dir_words.h"
#include "driver/base/strings_paths.h"
#include "driver/options/options.h"
#include "driver/options/target_values.h"
#include "driver/target/install_layout.h"
#include "env/env_vars.h"

void add_trace_collector_include_word(argvect &words) {
  if (OPT_thread_tool_val != thread_tool::zephrel) return;
  const char *root = env_value(env_var::zep_root);
  // A variable that is set but empty counts as unset; otherwise the word would name "include"
  // without a root.
  if (root != nullptr && root[0] != '\0') {
    v_add_option(words, concat("-I", concat_dir_and_name(root, "include")));
    return;
  }
  const char *name = env_name(env_var::zep_root);
  // Shows the user the word that was left out, in the form "-I$(ZEP_ROOT)/include".
  remark(msg::zephrel_env_var_not_set, name, concat(concat("-I$(", name), ")/include"));
}

void add_system_include_words(argvect &words, int32_t system_dir) {
  // Returning here also bypasses the target, so its own install directories are left out along
  // with the defaults.
  if (OPT_no_def_includes_flag) {
    v_append(words, OPT_include_dir_system_vector);
    return;
  }
  // The directories are gathered apart from `words` because the target turns the complete list
  // into `out`, and only that result is appended.
  argvect list, out;
  v_init(list);
  v_init(out);
  v_append(list, OPT_include_dir_system_vector);
  add_sys_include_if_exists(list, cfe_def_local_include_dir, system_dir);
  add_sys_include_if_exists(list, cfe_def_developer_include_dir, system_dir);
  // Exactly one branch runs: the C++ directory replaces the plain one, and a C++ source without
  // such a directory falls through to the others.
  if (cfe_def_cxx_include_dir != nullptr && cxx_compilation_flag)
    add_sys_include_if_exists(list, cfe_def_cxx_include_dir, system_dir);
  else if (cfe_def_include_dir != nullptr)
    add_sys_include_if_exists(list, cfe_def_include_dir, system_dir);
  else
    add_path_include_option(list, env_value(env_var::include), system_dir);
  add_sys_include_if_exists(list, cfe_def_install_include_dir, system_dir);
  target_add_cfe_def_include_dir_opts(list, out);
  v_append(words, out);
  v_free(list);
  v_free(out);
}
