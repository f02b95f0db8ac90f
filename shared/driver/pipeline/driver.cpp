// The driver's exit clean-up (cleanup_driver: the removal list, and the
// objects made only for the link) and make_component_name for tool paths.
// main registers the clean-up with atexit; the removal list is
// files/tempfiles.

#include "driver/pipeline/driver.h"

#include <cstring>

#include "driver/base/globals.h"
#include "driver/base/strings_paths.h"
#include "driver/files/tempfiles.h"
#include "driver/options/options.h"

namespace {

// After a link, the objects this run compiled only for it go too, unless an
// object name was given, an option keeps them, or an "-ipo-c" run at "-O0"
// made them.
bool objects_made_for_link_go() {
  return OPT_phaselim_val == phase::link && OPT_obj_output_val == output_kind::none &&
         OPT_rm_objs_on_link_flag &&
         !(OPT_optim_ipo_phase_val == ipo_phase::objects &&
           OPT_optim_spacetime_val == opt_level::O0);
}

// The reader's name for an object slot that no output name has filled yet.
constexpr const char *unnamed_object_slot = "noname";

bool is_object_made_for_link(int32_t i) {
  return v_is_generated_obj(objlibuv, i) && !is_unnamed_object(objlibuv.items[i]);
}

}  // namespace

bool is_unnamed_object(const char *name) {
  return name != nullptr && std::strcmp(name, unnamed_object_slot) == 0;
}

void cleanup_driver() {
  remove_files();
  if (objects_made_for_link_go()) {
    for (int32_t i = 0; i < objlibuv.cnt; i++)
      if (is_object_made_for_link(i)) verbose_remove(objlibuv.items[i]);
  }
  remove_temp_dir();  // the objects made for the link lived in it too
  free_global_vectors();
}

char *make_component_name(const char *dir, const char *name) {
  char *path = nullptr;
  if (name != nullptr)
    path = dir != nullptr ? concat_dir_and_name(dir, name) : concat(name, nullptr);
  convert_dir_separators(path);  // a null name is an internal error there
  return path;
}
