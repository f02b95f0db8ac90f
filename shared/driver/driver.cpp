#include "driver/driver.h"

#include "driver/globals.h"
#include "driver/tempfiles.h"

void cleanup_driver() {
  remove_files();
  free_global_vectors();
}
