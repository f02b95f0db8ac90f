// The control lists' index: built once when the engine starts, so that each
// report costs the same whatever the lists' length.
#include <algorithm>
#include <cstring>
#include <string_view>
#include <unordered_map>

#include "diag/diag.h"
#include "diag/diag_internal.h"

namespace {

constexpr const char *class_words[] = {"all", "error", "warn", "remark"};

bool is_general_text(const char *text) {
  for (const char *word : class_words)
    if (std::strcmp(text, word) == 0) return true;
  for (const char *name : diag_component_name)
    if (name != nullptr && std::strcmp(text, name) == 0) return true;
  for (const char *name : diag_group_name)
    if (name != nullptr && std::strcmp(text, name) == 0) return true;
  return false;
}

const char *item_text(const char *item, bool enable_disable) {
  if (!enable_disable) return item;
  return std::strlen(item) < 2 ? "" : item + 2;
}

bool is_proper_entry(const char *item) {
  return std::strncmp(item, "E:", 2) == 0 || std::strncmp(item, "D:", 2) == 0;
}

template <typename Map, typename Key> int32_t found_or_zero(const Map &map, const Key &key) {
  auto it = map.find(key);
  return it == map.end() ? 0 : it->second;
}

}  // namespace

void diag_index_list(diag_list &list, bool enable_disable) {
  // An empty list needs no index: a null one decides as an empty list does,
  // and a run with no control options starts without walking the catalogue.
  // A second start-up releases the index it replaces.
  delete list.index;
  list.index = nullptr;
  if (list.count == 0) return;
  auto *index = new diag_list_index{};  // kept for the run, as every block of the engine
  std::unordered_map<int64_t, int32_t> by_id;
  std::unordered_map<std::string_view, int32_t> by_mnemonic;
  std::unordered_map<std::string_view, size_t> general_at;
  for (int32_t i = 0; i < list.count; ++i) {
    const char *text = item_text(list.item[i], enable_disable);
    if (enable_disable || (text[0] >= '0' && text[0] <= '9'))
      by_id[diag_read_decimal(text)] = i + 1;
    by_mnemonic[text] = i + 1;
    if (enable_disable && !is_proper_entry(list.item[i])) index->has_bad_entry = true;
    if (!is_general_text(text)) continue;
    auto [at, added] = general_at.emplace(text, index->general.size());
    if (added)
      index->general.push_back({i, text});
    else
      index->general[at->second].position = i;
  }
  std::sort(index->general.begin(), index->general.end(),
            [](const auto &a, const auto &b) { return a.position < b.position; });
  index->last_naming.assign(diags_max, 0);
  for (int32_t m = 0; m < diags_max; ++m) {
    int32_t named = found_or_zero(by_id, static_cast<int64_t>(diags[m].numeric_id));
    if (diags[m].mnemonic != nullptr)
      named = std::max(named, found_or_zero(by_mnemonic, std::string_view(diags[m].mnemonic)));
    index->last_naming[m] = named;
  }
  list.index = index;
}

bool diag_list_holds(const diag_list &list, const char *word) {
  if (list.index == nullptr) return false;
  for (const auto &g : list.index->general)
    if (std::strcmp(g.text, word) == 0) return true;
  return false;
}
