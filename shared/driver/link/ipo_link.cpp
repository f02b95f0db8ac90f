// The IPO side of the link: the link words the compiler proper gets for the
// whole-program run (be_extra_words asks for them), and the section order
// of the final link by ld's sort option or by a script made from ld's
// default one. The link line that adds the order is link.cpp.

#include "driver/link/ipo_link.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "driver/base/drvmsg.h"
#include "driver/base/globals.h"
#include "driver/base/strings_paths.h"
#include "driver/files/tempfiles.h"
#include "driver/host/gnuquery.h"
#include "driver/link/gnu_driver.h"
#include "driver/link/link_items.h"
#include "driver/link/link_state.h"
#include "driver/options/options.h"
#include "driver/target/gcc_facts.h"
#include "driver/tools/runtool.h"

const char *ipo_source_file_list = nullptr;
const char *ipo_link_script_file = nullptr;

namespace {

constexpr const char *kScriptName = "ipo_layout.script";
constexpr const char *kTextSectionLine = "  .text           :";

bool is_separator(const std::string &line) {
  return line.find_first_not_of('=') == std::string::npos;  // empty, or only "="
}

// The options of the link that ld needs to print the right default script:
// the emulation, the dynamic linker and the link kind, never libraries,
// directories, outputs or inputs.
void add_script_options(argvect &v, const argvect &from) {
  for (int32_t i = 1; i < from.cnt; i++) {
    const char *item = from.items[i];
    if (from.types[i] != MT_OPTION || item[0] != '-' || std::strchr("BLlo", item[1]) != nullptr)
      continue;
    v_add_member(v, item, MT_OPTION);
    bool takes_next = std::strcmp(item, "-m") == 0 || std::strcmp(item, "-dynamic-linker") == 0;
    if (takes_next && i + 1 < from.cnt) {
      i++;
      v_add_member(v, from.items[i], from.types[i]);
    }
  }
}

// The ld command that prints the default linker script of this link: its
// options come from the link's own line, or from the ld form of the first
// options when gcc links.
void build_verbose_command(argvect &v, const argvect &link) {
  v_add_member(v, OPT_link_name, MT_UNKNOWN);
  if (OPT_use_ld_flag) {
    add_script_options(v, link);
  } else {
    argvect first{};
    v_add_member(first, OPT_link_name, MT_UNKNOWN);
    OPT_use_ld_flag = 1;
    add_unix_link_first_options(first);
    OPT_use_ld_flag = 0;
    add_script_options(v, first);
    v_free(first);
  }
  v_add_member(v, "-verbose", MT_OPTION);
}

// The script file: made new as a private temporary for a final link; the
// kept one is never opened through a symbolic link.
FILE *create_script(const char *path, bool kept) {
  int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | (kept ? O_TRUNC : O_EXCL);
  int fd = open(path, flags, kept ? 0666 : 0600);
  if (fd < 0) return nullptr;
  FILE *f = fdopen(fd, "w");
  if (f == nullptr) close(fd);
  return f;
}

}  // namespace

void add_link_for_ipo(argvect &list, uint8_t *from_gnu_driver) {
  compute_link_switches();
  *from_gnu_driver = 0;
  if (OPT_use_ld_flag) {
    if (target_root != nullptr) {
      v_add_member(list, "--sysroot", MT_OPTION);
      v_add_member(list, target_root, MT_OPTION);
    }
    add_link_items(list, true);
    return;
  }
  argvect gnu_items{};
  add_link_items(gnu_items, false);
  const char *gcc = gnu_driver_path();
  const char *line = unix_get_link_command(gcc, gnu_items);
  v_free(gnu_items);
  if (line != nullptr) {
    *from_gnu_driver = 1;
    add_quoted_options(list, line);  // gcc quotes some words; the quotes go
    return;
  }
  // The ld form, with "-Xlinker" before each switch word since gcc is chosen.
  add_link_items(list, true);
}

int32_t add_sort_section_if_needed(argvect &cmd, uint8_t final_link) {
  if (ipo_source_file_list == nullptr) return 0;
  FILE *f = std::fopen(ipo_source_file_list, "r");
  if (f == nullptr) return 0;
  std::fclose(f);
  if (final_link == 1) {
    v_add_member(cmd, "--sort-section", MT_OPTION);
    v_add_member(cmd, "name", MT_OPTION);
  }
  return 1;
}

namespace {
// Where the copy of ld's script stands: ld's text around the script is
// left out, and the fragment goes in after the ".text" line.
enum class layout_state { before_script, before_text, at_text, after_text, done };
}  // namespace

int32_t write_layout_script(FILE *in, FILE *frag, FILE *out) {
  layout_state state = layout_state::before_script;
  std::string line;
  for (;;) {
    int last = readline(in, line);
    if (last == EOF && line.empty()) break;
    switch (state) {
      case layout_state::before_script:
        if (is_separator(line)) state = layout_state::before_text;
        break;
      case layout_state::before_text:
        writeline(out, line.c_str());
        if (line == kTextSectionLine) state = layout_state::at_text;
        break;
      case layout_state::at_text: {
        writeline(out, line.c_str());
        std::string piece;
        for (;;) {
          int end = readline(frag, piece);
          if (end == EOF && piece.empty()) break;
          writeline(out, piece.c_str());
          if (end == EOF) break;
        }
        state = layout_state::after_text;
        break;
      }
      case layout_state::after_text:
        if (is_separator(line))
          state = layout_state::done;
        else
          writeline(out, line.c_str());
        break;
      case layout_state::done: break;
    }
    if (last == EOF) break;
  }
  return state == layout_state::done ? 1 : 0;
}

int32_t generate_unix_link_script(const argvect &link, argvect &cmd, uint8_t final_link) {
  if (ipo_link_script_file == nullptr) return 0;
  FILE *frag = std::fopen(ipo_link_script_file, "r");
  if (frag == nullptr) return 0;
  argvect verbose{};
  build_verbose_command(verbose, link);
  char *ld_out = temp_name("ldtmp");
  rmv_add(ld_out, MT_FILE);
  // A final link reads its script from a private temporary of the run: the
  // fixed name in the current directory would overwrite a file of the
  // user's and be shared by two runs in one directory. A run that stops
  // before the link (-ipo-c, -ipo-S) leaves it under the fixed name for the
  // user's own link.
  bool kept = final_link != 1;
  const char *script = kept ? kScriptName : temp_name(kScriptName);
  if (!kept) rmv_add(script, MT_FILE);
  int32_t status = callsys(OPT_link_name, v_getv(verbose), ld_out, nullptr, ARGS_ON_COMMAND_LINE);
  v_free(verbose);
  if (status > 0) {
    std::fclose(frag);
    return 0;
  }
  FILE *in = std::fopen(ld_out, "r");
  FILE *out = in != nullptr ? create_script(script, kept) : nullptr;
  int32_t complete = 0;
  if (in != nullptr && out != nullptr) complete = write_layout_script(in, frag, out);
  std::fclose(frag);
  if (in != nullptr) std::fclose(in);
  if (out != nullptr) std::fclose(out);
  if (!complete) {
    warn(msg::link_script_failure);
    return 0;
  }
  if (kept) {
    std::fputs("IPO: generating ipo_layout.script\n", stderr);
  } else {
    v_add_member(cmd, concat("--script=", script), MT_OPTION);
  }
  return 1;
}
