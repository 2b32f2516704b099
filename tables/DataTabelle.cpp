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

void DataTabelle::protokolliere(LogAufruf aufruf, const char* text) const {
  if (logger != nullptr && logger->isDebugEnabled()) {
    (logger->*aufruf)(KovaString(text));
  }
}

void DataTabelle::beginConstruct(const char* text) const { protokolliere(&log4cxx::Log4cxx::beginConstruct, text); }
void DataTabelle::endConstruct(const char* text) const { protokolliere(&log4cxx::Log4cxx::endConstruct, text); }
void DataTabelle::beginDestruct(const char* text) const noexcept {
  try {
    protokolliere(&log4cxx::Log4cxx::beginDestruct, text);
  } catch (...) {
  }
}
void DataTabelle::endDestruct(const char* text) const noexcept {
  try {
    protokolliere(&log4cxx::Log4cxx::endDestruct, text);
  } catch (...) {
  }
}
void DataTabelle::beginMethod(const char* text) const { protokolliere(&log4cxx::Log4cxx::beginMethod, text); }
void DataTabelle::endMethod(const char* text) const { protokolliere(&log4cxx::Log4cxx::endMethod, text); }

}  // namespace feldstamm
