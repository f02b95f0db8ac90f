// The driver's version texts, as the version line, the predefined macros,
// the compiler proper and "--version" use them, and the banner.
#pragma once

#include <cstdio>

const char *version_stamp_string();        // "Version 1.0 " (the blank is part of it)
const char *version_minor_stamp_string();  // the build date, YYYYMMDD
const char *version_string();              // four decimal digits
const char *version_check_string();        // the same, for the compiler proper
const char *version_protection_string();   // the protection line

// The banner of "-V": the identification line and the protection line.
void host_print_version_banner(const char *product);
void print_version_banner(const char *product, FILE *stream);
