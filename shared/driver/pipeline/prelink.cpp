// The bodies of do_pre_link and do_post_link. main's link_or_check calls
// them around link_pfn; the IPO compilation do_pre_link starts is
// ipo_compile.cpp.

#include "driver/pipeline/prelink.h"

#include "driver/options/options.h"
#include "driver/pipeline/ipo_compile.h"

int32_t do_pre_link() { return OPT_optim_ipo_level_val != 0 ? do_ipo_compile() : 0; }

int32_t do_post_link(int32_t status) { return status; }
