#pragma once

// The host's interface: the host's exception.

#include "host/interface/LanguageVersion.h"

#include <exception>

#include "host/interface/KovaString.h"
#include "host/interface/kova_export.h"

// The subsystem that raised a host exception. The plug-in uses only the value 0.
enum kova_subsystem_typ_t : int {
  KOVA_SUBSYSTEM_ALLGEMEIN = 0,
};

namespace kova::exception {

// The host's exception: a subsystem, a 16-bit error code and a message.
class KOVAUTIL_API KovaException : public std::exception {
 public:
  KovaException(kova_subsystem_typ_t subsystem, short code, const KovaString& message);
  KovaException(const KovaException& other);
  KovaException& operator=(const KovaException& other);
  ~KovaException() override;

  // The message text; valid as long as the exception object lives.
  const char* what() const noexcept override;

  kova_subsystem_typ_t getSubsystem() const;
  short getCode() const;
  const KovaString& getMessage() const;

 private:
  kova_subsystem_typ_t subsystem_;
  short code_;
  KovaString message_;
};

}  // namespace kova::exception
