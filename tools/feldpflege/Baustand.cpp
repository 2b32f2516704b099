/*
 * Hands out file version, product version and source date as one value.
 */
#include "tools/feldpflege/Bericht.h"

namespace feldstamm::pflege {

Baustand getBaustand() { return {FELDPFLEGE_FILE_VERSION, FELDPFLEGE_PRODUKT_VERSION, FELDPFLEGE_QUELLDATUM}; }

}  // namespace feldstamm::pflege
