#pragma once

// feldinfo dump: the questions of a query space put to the plug-in's service,
// each with its answer as a line of JSON.

#include <functional>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "host/interface/FeldInfoDatenService.h"
#include "host/loader/LoadedPlugin.h"
#include "tools/dump/QuerySpace.h"

namespace feldstamm::dump {

using loader::RegistrationResult;

// "dump": every question of a fixed query space put to the plug-in, one JSON
// object a line:
//   {"query":{"op":..., <the arguments>},"answer":{...}}
// The lines are sorted by their bytes, which sorts them by the query: by
// operation, sub-case type, year, field, running form number and line index,
// so that two dumps can be compared by reading each once.

// A line of the dump: {"query":QUERY,"answer":ANSWER} as JSON text, DEL
// and the C1 controls escaped too. Throws DumpLineTooLong for a line longer
// than longestDumpLine, which could not be read back.
class DumpLineTooLong : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
std::string dumpLine(nlohmann::ordered_json query, nlohmann::ordered_json answer);

// Takes each line of a dump as it is made.
using LineSink = std::function<void(const std::string& line)>;

// The lines of the dump, without their line ends, each handed to `sink` as
// it is made, in the order of their bytes: the query space is walked in
// that order, so that nothing but the query space is held, whatever its
// size. A query for which the plug-in throws records the exception's type
// and what() text.
void dumpLines(const kova::service::FeldInfoDatenService& service, const RegistrationResult& registration,
               const QuerySpace& space, const LineSink& sink);

}  // namespace feldstamm::dump
