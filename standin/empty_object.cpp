// The object that defines nothing, laid out byte by byte: the ELF header,
// the symbol table, its strings, the section names, then the section
// headers. Every section that holds nothing has no bytes in the file.

#include "empty_object.hpp"

#include <elf.h>

#include <array>
#include <cstring>
#include <string_view>

namespace standin {
namespace {

// Section names, each at its offset in the name table.
constexpr std::string_view section_names =
    std::string_view("\0.text\0.data\0.bss\0.note.GNU-stack\0.symtab\0"
                     ".strtab\0.shstrtab\0",
                     60);
constexpr Elf64_Word name_text = 1, name_data = 7, name_bss = 13,
                     name_note = 18, name_symtab = 34, name_strtab = 42,
                     name_shstrtab = 50;

// The symbol names: the file symbol of an empty source.
constexpr std::string_view symbol_names = std::string_view("\0null\0", 6);

enum Section : Elf64_Half {
  null_section,
  text,
  data,
  bss,
  note,
  symtab,
  strtab,
  shstrtab,
  sections
};

template <typename T> void put(std::string &out, const T &value) {
  out.append(reinterpret_cast<const char *>(&value), sizeof value);
}

// The header before the body is 64 bytes, so the body's alignment is the
// file's.
void pad_to(std::string &out, size_t alignment) {
  out.append((alignment - out.size() % alignment) % alignment, '\0');
}

Elf64_Shdr section(Elf64_Word name, Elf64_Word type, Elf64_Xword flags,
                   Elf64_Off offset) {
  Elf64_Shdr s{};
  s.sh_name = name;
  s.sh_type = type;
  s.sh_flags = flags;
  s.sh_offset = offset;
  s.sh_addralign = 1;
  return s;
}

} // namespace

std::string empty_object() {
  Elf64_Ehdr header{};
  std::memcpy(header.e_ident, ELFMAG, SELFMAG);
  header.e_ident[EI_CLASS] = ELFCLASS64;
  header.e_ident[EI_DATA] = ELFDATA2LSB;
  header.e_ident[EI_VERSION] = EV_CURRENT;
  header.e_ident[EI_OSABI] = ELFOSABI_SYSV;
  header.e_type = ET_REL;
  header.e_machine = EM_X86_64;
  header.e_version = EV_CURRENT;
  header.e_ehsize = sizeof(Elf64_Ehdr);
  header.e_shentsize = sizeof(Elf64_Shdr);
  header.e_shnum = sections;
  header.e_shstrndx = shstrtab;

  std::string body;
  const Elf64_Off symtab_at = sizeof header;
  Elf64_Sym file_symbol{};
  file_symbol.st_name = 1;
  file_symbol.st_info = ELF64_ST_INFO(STB_LOCAL, STT_FILE);
  file_symbol.st_shndx = SHN_ABS;
  put(body, Elf64_Sym{});
  put(body, file_symbol);
  const Elf64_Off strtab_at = symtab_at + body.size();
  body.append(symbol_names);
  const Elf64_Off shstrtab_at = symtab_at + body.size();
  body.append(section_names);

  std::array<Elf64_Shdr, sections> table{};
  table[text] =
      section(name_text, SHT_PROGBITS, SHF_ALLOC | SHF_EXECINSTR, symtab_at);
  table[data] =
      section(name_data, SHT_PROGBITS, SHF_WRITE | SHF_ALLOC, symtab_at);
  table[bss] = section(name_bss, SHT_NOBITS, SHF_WRITE | SHF_ALLOC, symtab_at);
  table[note] = section(name_note, SHT_PROGBITS, 0, symtab_at);
  table[symtab] = section(name_symtab, SHT_SYMTAB, 0, symtab_at);
  table[symtab].sh_size = 2 * sizeof(Elf64_Sym);
  table[symtab].sh_entsize = sizeof(Elf64_Sym);
  table[symtab].sh_addralign = 8;
  table[symtab].sh_link = strtab;
  table[symtab].sh_info = 2; // one past the last local symbol
  table[strtab] = section(name_strtab, SHT_STRTAB, 0, strtab_at);
  table[strtab].sh_size = symbol_names.size();
  table[shstrtab] = section(name_shstrtab, SHT_STRTAB, 0, shstrtab_at);
  table[shstrtab].sh_size = section_names.size();
  table[null_section] = Elf64_Shdr{};

  pad_to(body, 8);
  header.e_shoff = sizeof header + body.size();
  std::string out;
  put(out, header);
  out += body;
  for (const Elf64_Shdr &s : table)
    put(out, s);
  return out;
}

} // namespace standin
