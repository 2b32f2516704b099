#pragma once

// The base of the plug-in's tables, with their logger and log calls.

#include "host/interface/KovaString.h"
#include "host/interface/Logger.h"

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

  // The texts are the tables' static method and class names. The host's
  // string is built from one only when a call is really made, so that a
  // lookup with logging off allocates nothing for its log texts.
  void beginConstruct(const char* text) const;
  void endConstruct(const char* text) const;
  void beginMethod(const char* text) const;
  void endMethod(const char* text) const;

  // Called from destructors, which must not throw: a failure to log (the
  // text's allocation, the logger itself) is dropped rather than let out,
  // because a second exception during unwinding would end the process.
  void beginDestruct(const char* text) const noexcept;
  void endDestruct(const char* text) const noexcept;

 private:
  using LogAufruf = void (log4cxx::Log4cxx::*)(const KovaString&) const;
  void protokolliere(LogAufruf aufruf, const char* text) const;

  Logger* logger;
};

}  // namespace feldstamm
