// The link room's share of the target set-up: the link hook of the target
// and its library names. The start-up installs init_link_target as
// init_target's link_setup_pfn, so re-targeting sets them again.
#pragma once

#include <cstdint>

// The link hook: runs the link and returns its exit status, 0 for success.
// Set by init_link_target; called once by the start-up's link step.
using link_hook = int32_t (*)();
extern link_hook link_pfn;

// Sets link_pfn and the target's entries of the library tables for target
// OS_TARGET_LINUX or OS_TARGET_WIN32.
void init_link_target(int32_t os_target);
