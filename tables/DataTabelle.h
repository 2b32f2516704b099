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
  // lookup with logging off allocates nothing for its log texts. The
  // question to the logger is asked here, inline, so that a lookup with
  // logging off calls nothing of the table's besides it.
  void beginConstruct(const char* text) const {
    if (protokolliert()) {
      protokolliere(&log4cxx::Log4cxx::beginConstruct, text);
    }
  }
  void endConstruct(const char* text) const {
    if (protokolliert()) {
      protokolliere(&log4cxx::Log4cxx::endConstruct, text);
    }
  }
  void beginMethod(const char* text) const {
    if (protokolliert()) {
      protokolliere(&log4cxx::Log4cxx::beginMethod, text);
    }
  }
  void endMethod(const char* text) const {
    if (protokolliert()) {
      protokolliere(&log4cxx::Log4cxx::endMethod, text);
    }
  }

  // Called from destructors, which must not throw: a failure to log (the
  // text's allocation, the logger itself) is dropped rather than let out,
  // because a second exception during unwinding would end the process.
  void beginDestruct(const char* text) const noexcept;
  void endDestruct(const char* text) const noexcept;

 private:
  using LogAufruf = void (log4cxx::Log4cxx::*)(const KovaString&) const;
  // Whether a log call is to be made now: the table has a logger, and the
  // logger answers isDebugEnabled() with true.
  bool protokolliert() const { return logger != nullptr && logger->isDebugEnabled(); }
  // The log call itself, once protokolliert() said yes.
  void protokolliere(LogAufruf aufruf, const char* text) const;

  Logger* logger;
};

}  // namespace feldstamm
