#pragma once

#include "host/interface/LanguageVersion.h"

#include "host/interface/KovaString.h"
#include "host/interface/kova_export.h"

// The host's logger, as the plug-in's tables use it: a named logger obtained
// once, asked isDebugEnabled() before every call, and six begin/end calls.
//
// In this stand-in a logger only forwards to the process's LogSink (see
// LogSink.h). Without an installed sink every logger exists and has debug
// output switched off, so nothing is logged.

namespace log4cxx {

class KOVAUTIL_API Log4cxx {
 public:
  Log4cxx(const Log4cxx&) = delete;
  Log4cxx& operator=(const Log4cxx&) = delete;

  const KovaString& getName() const;

  bool isDebugEnabled() const;
  void beginConstruct(const KovaString& text) const;
  void endConstruct(const KovaString& text) const;
  void beginDestruct(const KovaString& text) const;
  void endDestruct(const KovaString& text) const;
  void beginMethod(const KovaString& text) const;
  void endMethod(const KovaString& text) const;

 protected:
  explicit Log4cxx(const KovaString& name);
  ~Log4cxx();

 private:
  KovaString name_;
};

}  // namespace log4cxx

class KOVAUTIL_API Logger : public log4cxx::Log4cxx {
 public:
  // The logger of that name, or null when the installed sink withholds it.
  // A logger, once made, lives until the process ends (it is intentionally
  // leaked, so that a pointer stays valid for every library that holds one,
  // however late that library is unloaded). Safe to call from any thread.
  static Logger* getInstance(const KovaString& name);

 private:
  explicit Logger(const KovaString& name);
};
