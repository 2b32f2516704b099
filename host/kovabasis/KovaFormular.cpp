/*
 * Builds Formular values: the full constructor stores each argument in the member of the same
 * name, while the default one sets an empty unterfallart and zeroes the three numbers.
 */
#include "host/interface/KovaFormular.h"

namespace kova::common {

Formular::Formular() : unterfallart(""), sortId(0), wert1(0), wert2(0) {}

Formular::Formular(const Veranlagungszeitraum& veranlagungszeitraum, const Unterfallart& unterfallart,
                   const KovaString& name, unsigned long sortId, const unsigned long& wert1, const unsigned long& wert2)
    : veranlagungszeitraum(veranlagungszeitraum), unterfallart(unterfallart), name(name), sortId(sortId), wert1(wert1),
      wert2(wert2) {}

Formular::~Formular() = default;

}  // namespace kova::common
