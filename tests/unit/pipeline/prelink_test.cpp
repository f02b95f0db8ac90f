// The steps around the link, from the option globals as the reader leaves
// them.
#include "reconcile/reconcile_test_support.h"

#include "driver/pipeline/prelink.h"

namespace {

TEST_F(ReconcileTest, AroundTheLinkWithoutIpo) {
  read({"a.f90"});
  EXPECT_EQ(do_pre_link(), 0);
  for (int32_t status : {0, 1, 7, 100}) EXPECT_EQ(do_post_link(status), status);
}

}  // namespace
