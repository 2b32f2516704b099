#pragma once

// The host's interface: the exception of a period that cannot be read.

#include "host/interface/LanguageVersion.h"

#include "host/interface/KovaException.h"
#include "host/interface/KovaString.h"
#include "host/interface/kova_export.h"

namespace kova::exception {

// Thrown by the period parser: subsystem 0, error code -4, and the message.
class KOVAWERTE_API InvalidFormatException : public KovaException {
 public:
  explicit InvalidFormatException(const KovaString& message);
  InvalidFormatException(const InvalidFormatException& other);
  ~InvalidFormatException() override;
};

}  // namespace kova::exception
