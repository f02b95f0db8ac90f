// Lists of message numbers and mnemonics: the steps the diagnostic-control
// handlers and the early prescan share to fill them, so that a message named
// either way is listed once and the last option naming it decides.
#pragma once

#include "driver/base/argvects.h"

// The other name of a message: the mnemonic for an item that begins with a
// digit, else the number; null when no message bears the item.
char *diag_other_form(const char *item);

// Appends the item unless the vector holds it or its other form already.
void diag_add_id(argvect &v, const char *item, const char *other_form);
// Removes the first copy of the item; a null item removes nothing.
void diag_remove_id(argvect &v, const char *item);

// Puts each listed message into `primary` and takes it out of the two others,
// so that the last option naming a message decides its severity.
void update_diag_vectors_3(argvect &primary, argvect &other1, argvect &other2, const char *list);
