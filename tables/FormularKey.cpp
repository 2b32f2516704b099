#include "tables/FormularKey.h"

#include <ostream>

namespace feldstamm {

std::ostream& operator<<(std::ostream& out, const FormularKey& key) {
  const std::uint32_t code = key.hashCode();
  // boolalpha and dec stay set on the caller's stream afterwards.
  out << std::boolalpha << std::dec << "FormularKey:={Jahr=" << key.getJahr() << ", sortId=" << key.getSortId()
      << ", hashCodeSet=" << key.isHashCodeSet() << ", hashCode=" << code << "}" << std::endl;
  return out;
}

}  // namespace feldstamm
