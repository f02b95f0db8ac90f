// Invariants of the message catalogue: block layout, unique names, the
// driver block's ids and groups.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "diag/diag.h"
#include "diag/diag_internal.h"

namespace {

// Pins the static message table to fixed expectations: where each component's block lies, how its
// ids run, and which severities, groups and mnemonics its entries carry. The first test walks the
// block rows in table order and indexes the table by message number; later ones repeat some of
// those bounds as literals, so moving a block means changing both. The tests only read the tables
// and never start the engine, so they can run in any order.
struct block {
  // Also the index into the component name and minimum id tables, so the rows follow the message
  // numbers and not this value.
  int32_t component;
  int32_t first, last;  // message numbers
  // These add up to last - first + 1, except in the driver row: 15 + 202 + 1 + 59 = 277 of 297,
  // because its 20 free entries are not counted.
  int32_t errors, warnings, remarks, texts;
};

// Every component's block, in table order.
constexpr block blocks[] = {
    // clang-format off
    {6, 0, 10, 7, 2, 0, 2},          {0, 11, 2319, 1, 2308, 0, 0},
    {1, 2320, 5072, 2581, 129, 43, 0}, {2, 5073, 5369, 15, 202, 1, 59},
    {3, 5370, 5416, 15, 20, 12, 0},  {4, 5417, 5446, 20, 10, 0, 0},
    {5, 5447, 5785, 234, 99, 0, 6},  {7, 5786, 5948, 0, 0, 163, 0},
    {8, 5949, 6035, 0, 0, 87, 0},    {9, 6036, 6037, 0, 2, 0, 0},
    {11, 6038, 6143, 0, 0, 106, 0},  {12, 6144, 6169, 0, 0, 26, 0},
    {13, 6170, 6507, 0, 0, 338, 0},  {14, 6508, 6516, 0, 0, 9, 0},
    {15, 6517, 6525, 0, 0, 9, 0},
    // clang-format on
};

TEST(DiagCatalog, BlocksCoverTheTableWithTheirSeveritiesAndFirstIds) {
  int32_t next = 0;
  for (const block &b : blocks) {
    SCOPED_TRACE(diag_component_name[b.component]);
    EXPECT_EQ(b.first, next);
    // Ids rise strictly inside a block, as checked below, so the first entry holds the component's
    // lowest id.
    EXPECT_EQ(diags[b.first].numeric_id, diag_component_min_id_val[b.component]);
    // Indexed directly by severity, so an entry's severity has to lie in 0 to 10.
    int32_t count[11] = {};
    for (int32_t m = b.first; m <= b.last; ++m) {
      bool free_driver_entry = m >= 5123 && m <= 5142;  // severities change as they are taken
      EXPECT_EQ(diags[m].component, b.component) << m;
      EXPECT_EQ(diags[m].default_enabled, 1) << m;
      EXPECT_EQ(diags[m].verbose_text, nullptr) << m;
      EXPECT_NE(diags[m].text, nullptr) << m;
      // The first entry has no predecessor in its block, and ids need not rise from one block to
      // the next: component 6 starts the table with ids from 13000.
      if (m > b.first) {
        EXPECT_LT(diags[m - 1].numeric_id, diags[m].numeric_id) << m;
      }
      if (!free_driver_entry) ++count[diags[m].severity];
    }
    EXPECT_EQ(count[DIAG_SEV_ERROR], b.errors);
    EXPECT_EQ(count[DIAG_SEV_WARNING], b.warnings);
    EXPECT_EQ(count[DIAG_SEV_REMARK], b.remarks);
    EXPECT_EQ(count[DIAG_SEV_TEXT], b.texts);
    // The next row must start here, which rules out gaps and overlaps between blocks.
    next = b.last + 1;
  }
  // The last row ends at 6525, so the table must hold exactly 6526 entries.
  EXPECT_EQ(next, diags_max);
}

TEST(DiagCatalog, IdsAndMnemonicsAreUnique) {
  std::set<int32_t> ids;
  std::set<std::string> mnemonics;
  for (const diag_rec &d : diags) {
    EXPECT_TRUE(ids.insert(d.numeric_id).second) << d.numeric_id;
    EXPECT_TRUE(mnemonics.insert(d.mnemonic).second) << d.mnemonic;
  }
}

// The four ranges hold 29 + 231 + 267 + 2226 = 2753 ids, exactly the messages 2320 to 5072.
TEST(DiagCatalog, FortranIdsKeepTheirGaps) {
  const std::pair<int32_t, int32_t> ranges[] = {
      {5000, 5028}, {5050, 5280}, {5400, 5666}, {6000, 8225}};
  // Runs on across the ranges while the id jumps: message 2348 has id 5028 and message 2349 has id
  // 5050.
  int32_t m = 2320;
  for (auto [low, high] : ranges)
    for (int32_t id = low; id <= high; ++id, ++m) ASSERT_EQ(diags[m].numeric_id, id);
  EXPECT_EQ(m, 5073);
}

// Id minus message number is 4927 up to 5310, 4935 up to 5333 and 4938 after that, so ids 10238 to
// 10245 and 10269 to 10271 belong to no driver message.
TEST(DiagCatalog, DriverBlockIdsJumpAfter5310And5333) {
  const std::pair<int32_t, int32_t> cases[] = {
      {5073, 10000}, {5079, 10006}, {5310, 10237}, {5311, 10246},
      {5333, 10268}, {5334, 10272}, {5369, 10307},
  };
  for (auto [msg, id] : cases) EXPECT_EQ(diags[msg].numeric_id, id) << msg;
}

TEST(DiagCatalog, DriverEntriesCarryTheDriverGroupButFour) {
  for (int32_t m = 5073; m <= 5369; ++m) {
    bool none = m == 5331 || m == 5332 || m == 5333 || m == 5340;
    EXPECT_EQ(diags[m].group_bits, none ? 0u : 65536u) << m;
    EXPECT_EQ(diags[m].reserved, 0) << m;
  }
}

TEST(DiagCatalog, TextsThatHoldBlanksAndQuotes) {
  EXPECT_STREQ(diags[5073].text, "\"\"");
  EXPECT_STREQ(diags[5093].text, "add \"--script=ipo_layout.script\" to link/lib stage");
  EXPECT_STREQ(diags[5217].text, "no files specified; for help type \"%s %shelp\"");
  EXPECT_STREQ(diags[5320].text, "  (for msdev4 use)");
  EXPECT_STREQ(diags[5334].text, "Visual ");
  EXPECT_STREQ(diags[5096].text, "%s  (%s, line %d)");
  EXPECT_STREQ(diags[0].text, "could not open message catalog file:  %s");
  EXPECT_STREQ(diags[5079].mnemonic, "ignoring_unknown_option1");
}

TEST(DiagCatalog, FreeDriverEntriesAreMarkedUnused) {
  for (int32_t m = 5123; m <= 5142; ++m) {
    // An entry that has been taken has a name of its own and is skipped; 14 is the length of the
    // prefix.
    if (std::strncmp(diags[m].mnemonic, "driver_unused_", 14) != 0) continue;
    // The suffix is the numeric id, not the message number: message 5123 is driver_unused_10050.
    EXPECT_EQ(diags[m].mnemonic, "driver_unused_" + std::to_string(diags[m].numeric_id)) << m;
    EXPECT_STREQ(diags[m].text, "") << m;
  }
}

TEST(DiagCatalog, GroupsOfTheOtherComponents) {
  auto members = [](uint32_t bit) {
    int32_t n = 0;
    // Tests one bit over the whole table, so a message with several group bits counts once in each
    // of its groups.
    for (const diag_rec &d : diags) n += (d.group_bits & bit) != 0;
    return n;
  };
  EXPECT_EQ(members(131072), 119);  // internal, all of them C/C++ front end
  EXPECT_EQ(members(1048576), 40);  // vec
  EXPECT_EQ(members(262144), 15);   // openmp
  EXPECT_EQ(members(524288), 7);    // par
  EXPECT_EQ(members(2097152), 1);   // ssp
  EXPECT_EQ(members(8388608), 1);   // cpu-dispatch
  EXPECT_EQ(members(4194304), 1);   // kelvane
  // The driver block alone supplies these 293, so the count also shows that no other component
  // carries the driver bit.
  EXPECT_EQ(members(65536), 297 - 4);
}

TEST(DiagCatalog, FrontEndPlaceholdersAndReservedField) {
  int32_t tags = 0;
  for (int32_t m = 11; m <= 2319; ++m) {
    tags += std::strncmp(diags[m].mnemonic, "tag_", 4) == 0;
    // Message 1793 is the one exception in the block; its mnemonic is checked below so that a
    // shifted table cannot go unnoticed.
    EXPECT_EQ(diags[m].reserved, m == 1793 ? 3 : 2) << m;
  }
  EXPECT_EQ(tags, 251);
  EXPECT_STREQ(diags[1793].mnemonic, "pragma_once_obsolete");
  EXPECT_EQ(diag_edg_message_count, 2309);
}

TEST(DiagCatalog, MnemonicsHaveTheirComponentsForm) {
  auto form = [](const diag_rec &d) -> std::vector<const char *> {
    switch (d.component) {
      case 1: return {"xF90_"};
      case 3: return {"IPO_", "OBJREAD_", "ILIO_"};
      case 4: return {"PGO_"};
      case 6: return {"DIAG_"};
      case 7:
      case 8: return {"FE_DIAG_"};
      case 9: return {"IL0_DIAG_"};
      case 11: return {"IPO_RPT_"};
      case 12: return {"PGO_RPT_"};
      case 13: return {"HLO_"};
      case 14: return {"HPO_RPT_"};
      case 15: return {"IL0_RPT_"};
      // An empty prefix compares zero characters and fits any name; components 0, 2 and 5 come
      // here, and 0 and 5 get a letter-case check below instead.
      default: return {""};
    }
  };
  for (const diag_rec &d : diags) {
    bool fits = false;
    // One matching prefix is enough, as component 3 has three.
    for (const char *prefix : form(d))
      fits |= std::strncmp(d.mnemonic, prefix, std::strlen(prefix)) == 0;
    EXPECT_TRUE(fits) << d.mnemonic;
    if (d.component == 0) {
      // Only capitals are refused, so digits and underscores pass.
      for (const char *p = d.mnemonic; *p; ++p) EXPECT_FALSE(std::isupper(*p)) << d.mnemonic;
    }
    if (d.component == 5) {
      for (const char *p = d.mnemonic; *p; ++p) EXPECT_FALSE(std::islower(*p)) << d.mnemonic;
    }
  }
}

TEST(DiagCatalog, NameTables) {
  EXPECT_STREQ(diag_severity_name[3], "command line error");
  EXPECT_STREQ(diag_severity_name[10], "text");
  // Component 10 has a name and a minimum id but no block of messages.
  EXPECT_STREQ(diag_component_name[10], "ecg_optreport");
  EXPECT_EQ(diag_component_min_id_val[10], 20000);
  EXPECT_STREQ(diag_group_name[25], "cpu-dispatch");
  EXPECT_EQ(diag_group_val[26], 16777216u);
  EXPECT_EQ(diag_group_val[27], 0u);  // hlo
  EXPECT_EQ(diag_group_val[1], 0u);   // default
}

}  // namespace
