#include "DataTabelle.h"

namespace feldstamm {

namespace {
const char* const loggerPraefix = "vozevadi.kova.master.data.impl.";
}

DataTabelle::DataTabelle() : logger(nullptr) {}
DataTabelle::~DataTabelle() = default;

void DataTabelle::holeLogger(const char* klassenName) {
  logger = Logger::getInstance(KovaString(loggerPraefix) + KovaString(klassenName));
}

void DataTabelle::protokolliere(LogAufruf aufruf, const KovaString& text) const {
  if (logger != nullptr && logger->isDebugEnabled()) {
    (logger->*aufruf)(text);
  }
}

void DataTabelle::beginConstruct(const KovaString& text) const { protokolliere(&log4cxx::Log4cxx::beginConstruct, text); }
void DataTabelle::endConstruct(const KovaString& text) const { protokolliere(&log4cxx::Log4cxx::endConstruct, text); }
void DataTabelle::beginDestruct(const KovaString& text) const { protokolliere(&log4cxx::Log4cxx::beginDestruct, text); }
void DataTabelle::endDestruct(const KovaString& text) const { protokolliere(&log4cxx::Log4cxx::endDestruct, text); }
void DataTabelle::beginMethod(const KovaString& text) const { protokolliere(&log4cxx::Log4cxx::beginMethod, text); }
void DataTabelle::endMethod(const KovaString& text) const { protokolliere(&log4cxx::Log4cxx::endMethod, text); }

}  // namespace feldstamm
