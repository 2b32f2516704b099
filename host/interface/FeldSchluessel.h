#pragma once

// The host's interface: the key of a field in a Kennzahl query.

#include "host/interface/LanguageVersion.h"

#include <cstdint>

#include "host/interface/KovaString.h"
#include "host/interface/kova_export.h"

// The key by which the host names a field in a Kennzahl query: the field id,
// the running number of the form copy and the line index. A running number
// or line index of 0 counts as 1.
class KOVAWERTE_API FeldSchluessel {
 public:
  // `index` starts as 0 (not set).
  FeldSchluessel(const KovaString& feldkennung, std::uint32_t lfdNrVordruck, std::uint32_t zeilenindex);
  FeldSchluessel(const FeldSchluessel& other);
  FeldSchluessel& operator=(const FeldSchluessel& other);
  virtual ~FeldSchluessel();

  // True when running number and line index are equal as stored (0 and 1
  // differ), the field ids are equal byte by byte and getIndex() is equal.
  virtual bool equals(const FeldSchluessel& other) const;

  const KovaString& getFeldkennung() const;
  std::uint32_t getZeilenindex() const;
  std::uint32_t getLfdNrVordruck() const;
  // -1 and 0 both mean "not set".
  bool hatIndex() const;
  std::int32_t getIndex() const;
  // The host's further index.
  void setIndex(std::int32_t value);

 private:
  std::int32_t index;
  KovaString feldkennung;
  std::uint32_t zeilenindex;
  std::uint32_t lfdNrVordruck;
};
