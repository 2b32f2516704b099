/*
 * Carries a subsystem, a numeric code and a message as an exception. what() points into message_,
 * so its result holds only while this object lives and is not assigned to.
 */
#include "host/interface/KovaException.h"

namespace kova::exception {

KovaException::KovaException(kova_subsystem_typ_t subsystem, short code, const KovaString& message)
    : subsystem_(subsystem), code_(code), message_(message) {}
KovaException::KovaException(const KovaException& other) = default;
KovaException& KovaException::operator=(const KovaException& other) = default;
KovaException::~KovaException() = default;

const char* KovaException::what() const noexcept { return message_.c_str(); }
kova_subsystem_typ_t KovaException::getSubsystem() const { return subsystem_; }
short KovaException::getCode() const { return code_; }
const KovaString& KovaException::getMessage() const { return message_; }

}  // namespace kova::exception
