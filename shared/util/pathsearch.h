// Looking a program up on PATH, for the driver's own directory and the
// banner's support file. Nothing here knows of the driver's state.
#pragma once

#include <string>

// The first element of PATH, as written there, whose directory holds an
// executable file `name` (not a directory); empty elements never count,
// relative ones only when `absolute_only` is false. Empty when there is
// none, or when PATH is unset.
std::string path_element_holding(const char *name, bool absolute_only);
