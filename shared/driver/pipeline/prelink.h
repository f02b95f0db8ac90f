// The steps around the link that every run takes: do_pre_link runs the IPO
// compilation when IPO is on, do_post_link follows the link. The profile
// and IPO checks of the reconciliation are reconcile/profile_ipo_checks.h.
#pragma once

#include <cstdint>

// Before the link: the status of the IPO compilation when IPO is on, else 0.
int32_t do_pre_link();
// After the link: the link's status, unchanged.
int32_t do_post_link(int32_t status);
