// An x86-64 ELF relocatable object that defines nothing, made without a
// compiler: what `gfortran -c` of an empty source gives, less its .comment
// (the link's start files carry the same one), so a link that takes it in
// gets the program it gets without it.
#pragma once

#include <string>

namespace standin {

// The bytes of the object: empty .text, .data and .bss, a .note.GNU-stack
// that asks for no executable stack, and a symbol table that holds only
// the file symbol an empty source leaves.
std::string empty_object();

} // namespace standin
