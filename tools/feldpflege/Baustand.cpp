#include "plugin/Version.h"
#include "tools/feldpflege/Bericht.h"

namespace feldstamm::pflege {

Baustand getBaustand() { return {FELDSTAMM_FILE_VERSION_TEXT, FELDSTAMM_PRODUKT_VERSION_TEXT, FELDPFLEGE_QUELLDATUM}; }

}  // namespace feldstamm::pflege
