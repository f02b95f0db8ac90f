// The argument vectors' bodies: the item, kind and link arrays grown
// together, items added, removed and de-duplicated, and a vector printed
// for the echo. What each call promises is in argvects.h.

#include "driver/base/argvects.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "driver/base/drvmsg.h"

namespace {

template <typename T> T *grow_array(T *array, int32_t capacity) {
  return static_cast<T *>(std::realloc(array, sizeof(T) * static_cast<size_t>(capacity)));
}

// Makes room for one more item and its null terminator.
void reserve_one(argvect &v) {
  if (v.cnt + 2 <= v.capacity) return;
  // Doubling keeps a list of a million words from being moved at every step.
  int32_t capacity = v.capacity == 0 ? ARGVECT_GROWTH : 2 * v.capacity;
  char **items = grow_array(v.items, capacity);
  if (items == nullptr)
    fatal(site::argvect_memory_exhausted, get_drv_text(msg::driver_out_of_memory));
  v.items = items;
  int32_t *types = grow_array(v.types, capacity);
  int32_t *links = grow_array(v.links, capacity);
  if (types == nullptr || links == nullptr)
    fatal(site::argvect_memory_exhausted, get_drv_text(msg::driver_out_of_memory));
  v.types = types;
  v.links = links;
  v.capacity = capacity;
}

void add_item(argvect &v, const char *text, int32_t kind, int32_t link) {
  reserve_one(v);
  v.links[v.cnt] = link;
  v.types[v.cnt] = kind;
  v.items[v.cnt] = const_cast<char *>(text);
  v.cnt++;
  v.items[v.cnt] = nullptr;
}

bool is_empty_text(const char *text) { return text == nullptr || text[0] == '\0'; }

bool needs_quotes(const char *item) { return std::strpbrk(item, " ()") != nullptr; }

}  // namespace

void v_init(argvect &v) { v = argvect{}; }

void v_add_member(argvect &v, const char *text, int32_t kind) {
  if (is_empty_text(text)) return;
  add_item(v, text, kind, -1);
}

void v_add_option(argvect &v, const char *text) { v_add_member(v, text, MT_OPTION); }

void v_add_memberX(argvect &dst, const argvect &src, int32_t position) {
  if (position < 0 || position >= src.cnt) fatal(site::member_position_out_of_range);
  add_item(dst, src.items[position], src.types[position], src.links[position]);
}

void v_append(argvect &dst, const argvect &src) {
  for (int32_t i = 0; i < src.cnt; i++) {
    if (is_empty_text(src.items[i])) continue;
    add_item(dst, src.items[i], src.types[i], src.links[i]);
  }
}

void v_append_nodups_of_type(argvect &dst, const argvect &src, int32_t kind) {
  for (int32_t i = 0; i < src.cnt; i++) {
    const char *text = src.items[i];
    if (src.types[i] == kind) {
      bool duplicate = false;
      for (int32_t j = 0; j < dst.cnt && !duplicate; j++)
        duplicate = dst.types[j] == kind && std::strcmp(dst.items[j], text) == 0;
      if (duplicate) continue;
    }
    if (is_empty_text(text)) continue;
    add_item(dst, text, kind, src.links[i]);
  }
}

void v_remove_member(argvect &v, const char *text) {
  if (text == nullptr) return;
  for (int32_t i = 0; i < v.cnt; i++) {
    if (std::strcmp(v.items[i], text) != 0) continue;
    for (int32_t j = i; j + 1 < v.cnt; j++) {
      v.items[j] = v.items[j + 1];
      v.types[j] = v.types[j + 1];
      v.links[j] = v.links[j + 1];
    }
    v.cnt--;
    v.items[v.cnt] = nullptr;
    return;
  }
}

int32_t v_nodup(const argvect &v, const char *text) {
  if (text == nullptr) return 1;
  // The first character tells most items apart without a call: a link line
  // is asked about each of its -L candidates in turn.
  for (int32_t i = 0; i < v.cnt; i++)
    if (v.items[i][0] == text[0] && std::strcmp(v.items[i], text) == 0) return 0;
  return 1;
}

int32_t v_get_cnt(const argvect &v) { return v.cnt; }

char **v_getv(const argvect &v) { return v.items; }

void v_add_obj_link(argvect &v, int32_t value) {
  if (v.cnt == 0) fatal(site::object_link_without_item);
  v.links[v.cnt - 1] = value;
}

void v_add_generated_obj_mark(argvect &v, object_mark mark) {
  if (v.cnt == 0) fatal(site::object_mark_without_item);
  uint32_t link = static_cast<uint32_t>(v.links[v.cnt - 1]);
  link = (link & ~0xffu) | static_cast<uint8_t>(mark);
  v.links[v.cnt - 1] = static_cast<int32_t>(link);
}

bool v_is_generated_obj(const argvect &v, int32_t i) {
  return (v.links[i] & 0xff) == static_cast<uint8_t>(object_mark::generated);
}

void v_free(argvect &v) {
  std::free(v.items);
  std::free(v.types);
  std::free(v.links);
  v = argvect{};
}

void fprint_args(FILE *stream, char *const *items, int multi_line) {
  if (items == nullptr || items[0] == nullptr || items[1] == nullptr) {
    std::fputc('\n', stream);
    std::fflush(stream);
    return;
  }
  // The echo is made whole first and written at once: standard error has no
  // buffer, and a write per word would cost a system call each. One page
  // holds a usual command; a longer one grows the text as it goes.
  const std::string_view lead = multi_line ? "    " : " ";
  std::string text;
  text.reserve(4096);
  for (int i = 1; items[i] != nullptr; i++) {
    const std::string_view item = items[i];
    text.append(lead);
    if (needs_quotes(items[i]))
      text.append(1, '"').append(item).append(1, '"');
    else
      text.append(item);
    if (multi_line) text.append(items[i + 1] != nullptr ? " \\\n" : "\n");
  }
  text += '\n';
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fflush(stream);
}
