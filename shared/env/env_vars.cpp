// The environment's entries for the door's readers of all of it (env_vars.h).

#include "env/env_vars.h"

extern char **environ;

char *const *env_entries() { return environ; }
