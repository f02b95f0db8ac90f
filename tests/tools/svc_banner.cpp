// Prints the version banner for a product name, and the version strings:
//   svc_banner PRODUCT
#include <cstdio>

#include "driver/host/version.h"
#include "driver/run/orderly_exit.h"
#include "svc_common.h"

int main(int argc, char **argv) {
  svc_start(argv[0]);
  host_print_version_banner(argc > 1 ? argv[1] : "Product");
  std::printf("stamp=[%s] date=[%s] number=[%s] check=[%s]\n", version_stamp_string(),
              version_minor_stamp_string(), version_string(), version_check_string());
  std::printf("protection=[%s]\n", version_protection_string());
  driver_exit(0);
}
