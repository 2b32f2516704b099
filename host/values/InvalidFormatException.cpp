/*
 * Raises format errors as a KovaException with a fixed subsystem and the fixed number -4; only the
 * message varies.
 */
#include "host/interface/InvalidFormatException.h"

namespace kova::exception {

InvalidFormatException::InvalidFormatException(const KovaString& message)
    : KovaException(KOVA_SUBSYSTEM_ALLGEMEIN, -4, message) {}
InvalidFormatException::InvalidFormatException(const InvalidFormatException& other) = default;
InvalidFormatException::~InvalidFormatException() = default;

}  // namespace kova::exception
