// The version banner: the identification line, with the installation's
// package id, and the protection line.
#pragma once

#include <cstdio>
#include <string>

// Language 2 Fortran, 1 the C family, 0 as the identification format says.
void BANNER_Print(const char *product, int language, FILE *stream);

// The "Package ID:" of the installation's support file, or "".
std::string BANNER_Version_Package_Id(bool fortran);
