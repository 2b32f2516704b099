#pragma once

// The SQLite peer of the Kennzahl lookup, which the benchmark measures the plug-in's
// table against.

#include <cstdint>
#include <memory>

#include "host/interface/FeldSchluessel.h"
#include "host/interface/KennzahlMetaInformation.h"
#include "host/interface/Veranlagungszeitraum.h"

struct sqlite3;
struct sqlite3_stmt;

namespace feldstamm::bench {

// What a user would pick instead of the plug-in's tables: the same Kennzahl
// answers from an in-memory SQLite database, one indexed table read through a
// prepared statement. It answers getKennzahlMetaInformation with the same
// steps the service takes (first row, then the row of the asked line index,
// the one-character Kennzahl padded), from values stored ready for the host's
// setters.
class SqlitePeer {
 public:
  // Fills the database from the built-in Kennzahl data.
  SqlitePeer();
  SqlitePeer(const SqlitePeer&) = delete;
  SqlitePeer& operator=(const SqlitePeer&) = delete;
  ~SqlitePeer();

  bool getKennzahlMetaInformation(const Veranlagungszeitraum& period, const FeldSchluessel& key,
                                  kova::data::KennzahlMetaInformation& info);

 private:
  void execute(const char* sql);
  void fill();

  sqlite3* db = nullptr;
  sqlite3_stmt* statement = nullptr;
};

}  // namespace feldstamm::bench
