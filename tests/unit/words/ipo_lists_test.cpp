// Lists of names handed to the compiler proper in one word: each name is
// quoted, so that a blank or a quote inside a name cannot change how the
// list splits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/base/argvects.h"
#include "driver/words/be_extra_words.h"

namespace {

struct list_case {
  std::vector<const char *> items;
  const char *joined;
};

TEST(IpoLists, EachNameQuotedWithItsQuotesAndBackslashesEscaped) {
  const std::vector<list_case> cases = {
      {{}, ""},
      {{"a.o"}, R"("a.o")"},
      {{"a.o", "-lm", "--eh-frame-hdr"}, R"("a.o" "-lm" "--eh-frame-hdr")"},
      {{"my file.o"}, R"("my file.o")"},
      {{R"(say"hi".o)", R"(back\slash.o)"}, R"("say\"hi\".o" "back\\slash.o")"},
      {{R"(\")"}, R"("\\\"")"},
  };
  for (const list_case &c : cases) {
    argvect items{};
    for (const char *item : c.items) v_add_member(items, item, MT_OBJECT);
    EXPECT_STREQ(quoted_list(items), c.joined) << c.joined;
    v_free(items);
  }
}

}  // namespace
