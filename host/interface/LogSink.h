#pragma once

// The host's interface, in this stand-in: where the logger's calls go.

#include "host/interface/LanguageVersion.h"

#include "host/interface/KovaString.h"
#include "host/interface/kova_export.h"

namespace kova::logging {

// The six log calls of the host's logger.
enum class LogCall {
  beginConstruct,
  endConstruct,
  beginDestruct,
  endDestruct,
  beginMethod,
  endMethod,
};

// Name of a log call, as in "beginMethod".
KOVAUTIL_API const char* logCallName(LogCall call);

// Where the stand-in logger sends what it is asked. A test installs one that
// records every call; a program installs one that prints. The sink must be
// safe to call from every thread that logs.
class KOVAUTIL_API LogSink {
 public:
  virtual ~LogSink();

  // Whether Logger::getInstance gives a logger of this name (false: null).
  virtual bool providesLogger(const KovaString& loggerName);
  // The answer of isDebugEnabled() of that logger.
  virtual bool isDebugEnabled(const KovaString& loggerName) = 0;
  // One of the six calls made on that logger.
  virtual void log(const KovaString& loggerName, LogCall call, const KovaString& text) = 0;
};

// Installs the sink for the whole process and returns the one installed
// before (null: none). Null uninstalls. The caller keeps ownership and must
// keep the sink alive while it is installed.
KOVAUTIL_API LogSink* installLogSink(LogSink* sink);

// The sink installed now, or null.
KOVAUTIL_API LogSink* installedLogSink();

}  // namespace kova::logging
