// Diagnostic-control options: the lists of message numbers and mnemonics the
// compiler proper receives, and the helpers the early prescan shares to fill
// the driver's own lists from the same options.
#pragma once

#include <cstdint>

#include "driver/base/argvects.h"

// Set by "-diag-disable warn"; the reconciliation turns it into the static
// verifier's error setting.
extern uint8_t sv_error_flag;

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
