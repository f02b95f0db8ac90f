// Asks one GNU toolchain question and prints the answer ("none" for none):
//   svc_query QUERY PROGRAM [ARG...]
// QUERY: ldversion, linkcmd (ARGs are the link arguments), libgcc,
// libraries (ARG: word size), libpath (ARGs: file, word size), install,
// cxxinclude. "libpath" may be preceded by "libraries" in one run:
//   svc_query libraries PROGRAM 2 libpath FILE 2
// The locale variables are printed before and after, as "env: ...".
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "driver/host/gnuquery.h"
#include "driver/run/orderly_exit.h"
#include "svc_common.h"

namespace {

const char *shown(const char *text) { return text != nullptr ? text : "none"; }

const char *env(const char *name) {
  const char *v = std::getenv(name);
  return v != nullptr ? v : "(unset)";
}

void print_locale() {
  std::printf("env: LANG=%s LC_ALL=%s LANGUAGE=%s LC_MESSAGES=%s\n", env("LANG"), env("LC_ALL"),
              env("LANGUAGE"), env("LC_MESSAGES"));
}

}  // namespace

int main(int argc, char **argv) {
  svc_start(argv[0]);
  if (argc < 3) driver_exit(2);
  const char *query = argv[1], *program = argv[2];
  print_locale();
  if (!std::strcmp(query, "ldversion")) {
    std::printf("%s\n", shown(unix_get_link_version(program)));
  } else if (!std::strcmp(query, "linkcmd")) {
    argvect link;
    v_init(link);
    for (int i = 3; i < argc; i++) v_add_member(link, argv[i], MT_OBJECT);
    std::printf("%s\n", shown(unix_get_link_command(program, link)));
  } else if (!std::strcmp(query, "libgcc")) {
    std::printf("%s\n", shown(unix_get_gnu_libgcc_path(program)));
  } else if (!std::strcmp(query, "libraries")) {
    std::printf("%s\n", shown(get_library_string(program, std::atoi(argv[3]))));
    if (argc > 6 && !std::strcmp(argv[4], "libpath"))
      std::printf("%s\n", shown(unix_get_gnu_lib_path(program, argv[5], std::atoi(argv[6]))));
  } else if (!std::strcmp(query, "libpath")) {
    std::printf("%s\n", shown(unix_get_gnu_lib_path(program, argv[3], std::atoi(argv[4]))));
  } else if (!std::strcmp(query, "install")) {
    std::printf("%s\n", shown(unix_get_gnu_install_path(program)));
  } else if (!std::strcmp(query, "cxxinclude")) {
    std::printf("%s\n", shown(unix_get_gnu_cxx_include_path(program)));
  }
  print_locale();
  std::fflush(stdout);
  driver_exit(0);
}
