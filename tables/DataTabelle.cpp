/*
 * Fetches a table's logger by class name and makes its log calls through a member pointer, so one
 * function serves each kind of call.
 */
#include "tables/DataTabelle.h"

namespace feldstamm {

namespace {
const char* const loggerPraefix = "vozevadi.kova.master.data.impl.";
}

DataTabelle::DataTabelle() : logger(nullptr) {}
DataTabelle::~DataTabelle() = default;

void DataTabelle::holeLogger(const char* klassenName) {
  logger = Logger::getInstance(KovaString(loggerPraefix) + KovaString(klassenName));
}

// Dereferences logger unchecked, so protokolliert() must have returned true first.
void DataTabelle::protokolliere(LogAufruf aufruf, const char* text) const { (logger->*aufruf)(KovaString(text)); }

// The question to the logger stands inside the try as well, since an exception leaving a noexcept
// function ends the process.
void DataTabelle::beginDestruct(const char* text) const noexcept {
  try {
    if (protokolliert()) {
      protokolliere(&log4cxx::Log4cxx::beginDestruct, text);
    }
  } catch (...) {
  }
}
void DataTabelle::endDestruct(const char* text) const noexcept {
  try {
    if (protokolliert()) {
      protokolliere(&log4cxx::Log4cxx::endDestruct, text);
    }
  } catch (...) {
  }
}

}  // namespace feldstamm
