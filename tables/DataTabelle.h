#pragma once

#include "KovaString.h"
#include "Logger.h"

namespace feldstamm {

// Base of the plug-in's tables: holds the table's logger and makes every log
// call of the tables' convention. A call is made only when the table has a
// logger and the logger answers isDebugEnabled() with true at that moment;
// the question is asked again before every call.
class DataTabelle {
 public:
  DataTabelle(const DataTabelle&) = delete;
  DataTabelle& operator=(const DataTabelle&) = delete;
  virtual ~DataTabelle();

 protected:
  DataTabelle();

  // Sets the logger to the host's logger "vozevadi.kova.master.data.impl."
  // followed by the class name (null if the host has none).
  void holeLogger(const char* klassenName);

  void beginConstruct(const KovaString& text) const;
  void endConstruct(const KovaString& text) const;
  void beginDestruct(const KovaString& text) const;
  void endDestruct(const KovaString& text) const;
  void beginMethod(const KovaString& text) const;
  void endMethod(const KovaString& text) const;

 private:
  using LogAufruf = void (log4cxx::Log4cxx::*)(const KovaString&) const;
  void protokolliere(LogAufruf aufruf, const KovaString& text) const;

  Logger* logger;
};

}  // namespace feldstamm
