/*
 * Builds an in-memory SQLite table from the built-in Kennzahl data and answers the service's
 * Kennzahl lookup from it. The constructor creates the table, loads it and only then prepares the
 * one SELECT that later lookups reuse. Conversions such as padding and code mapping are done while
 * loading, so a lookup only binds, steps and hands columns to the setters. Lookups share that
 * statement and its bindings, so two must not overlap on one peer.
 */
#include "bench/SqlitePeer.h"

#include <sqlite3.h>

#include <algorithm>
#include <iterator>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "data/Bauhelfer.h"
#include "data/KennzahlDaten.h"
#include "host/interface/KovaString.h"
#include "host/interface/StringUtil.h"

namespace feldstamm::bench {

namespace {

using daten::textVon;

// The host's inserted-Kennzahl code, or -1 where the setter is not called.
int insertedKzCode(char c) {
  // The -1 goes into the table like a real code; the lookup tests for it and then leaves the
  // setter out.
  switch (c) {
    case ' ': return KOVA_EINGEF_KZ_LEER;
    case 'p':
    case 'P': return KOVA_EINGEF_KZ_P;
    case 'j':
    case 'J': return KOVA_EINGEF_KZ_J;
    case 'e':
    case 'E': return KOVA_EINGEF_KZ_E;
    case 's':
    case 'S': return KOVA_EINGEF_KZ_S;
    default: return -1;
  }
}

void bindText(sqlite3_stmt* s, int column, std::string_view text) {
  // The length is passed because a view need not end in NUL. SQLITE_TRANSIENT has SQLite copy the
  // bytes at once, so the caller's buffer may go away after the call.
  sqlite3_bind_text(s, column, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

KovaString textColumn(sqlite3_stmt* s, int column) {
  return KovaString(reinterpret_cast<const char*>(sqlite3_column_text(s, column)),
                    static_cast<std::size_t>(sqlite3_column_bytes(s, column)));
}

// With jahr and name fixed by equality, the index already yields rows by folge, which serves the
// ORDER BY of the lookup.
constexpr const char* schema =
    "CREATE TABLE kennzahl (jahr INTEGER, name TEXT, folge INTEGER, zeilenindex INTEGER, sachbereich TEXT,"
    " untersachbereich TEXT, kennzahl TEXT, format INTEGER, hatFuehrende0 INTEGER, sonderDruck TEXT,"
    " maxLaenge INTEGER, eingefKZ INTEGER, maxMZI INTEGER, maxLfNr INTEGER);"
    "CREATE INDEX kennzahl_schluessel ON kennzahl (jahr, name, folge);";

constexpr const char* insertSql =
    "INSERT INTO kennzahl VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14)";

// The base group's records of the name, in the group's order, for a running
// number the record still serves.
constexpr const char* selectSql =
    "SELECT zeilenindex, sachbereich, untersachbereich, kennzahl, format, hatFuehrende0, sonderDruck,"
    " maxLaenge, eingefKZ, maxMZI, name FROM kennzahl WHERE jahr = ?1 AND name = ?2 AND maxLfNr >= ?3"
    " ORDER BY folge";

}  // namespace

SqlitePeer::SqlitePeer() {
  if (sqlite3_open(":memory:", &db) != SQLITE_OK) {
    throw std::runtime_error("sqlite3_open failed");
  }
  execute(schema);
  fill();
  if (sqlite3_prepare_v2(db, selectSql, -1, &statement, nullptr) != SQLITE_OK) {
    throw std::runtime_error(sqlite3_errmsg(db));
  }
}

SqlitePeer::~SqlitePeer() {
  // The statement goes first: sqlite3_close refuses to close a connection that still has
  // unfinalized statements.
  sqlite3_finalize(statement);
  sqlite3_close(db);
}

void SqlitePeer::execute(const char* sql) {
  char* error = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    // The message is copied before its buffer, which SQLite allocated, is freed.
    const std::string text = error != nullptr ? error : "sqlite3_exec failed";
    sqlite3_free(error);
    throw std::runtime_error(text);
  }
}

// Only the base group of each year (the built-in data has no other).
void SqlitePeer::fill() {
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(db, insertSql, -1, &s, nullptr);
  // One transaction spans all inserts; without it each would commit on its own.
  execute("BEGIN");
  const t_kennzahl_daten& data = *getKennzahlDaten();
  for (const t_kennzahl_index& entry : std::span(data.jahre, static_cast<std::size_t>(data.anzahl))) {
    const t_kennzahl_gruppe& group = *entry.jahrDaten->gruppen[0];
    for (int i = 0; i < group.anzahl; ++i) {
      const t_kennzahl& k = *group.kennzahlen[i];
      const std::string_view raw = textVon(k.kennzahl);
      // "9" is stored as "09"; two-digit and empty texts stay as they are.
      const std::string padded = raw.size() == 1 ? std::string{'0', raw.front()} : std::string(raw);
      sqlite3_bind_int(s, 1, entry.jahr);
      bindText(s, 2, textVon(k.name));
      // The position in the group becomes folge, by which the lookup restores the group's order.
      sqlite3_bind_int(s, 3, i);
      sqlite3_bind_int(s, 4, k.zeilenindex);
      bindText(s, 5, textVon(k.sachbereich));
      bindText(s, 6, textVon(k.untersachbereich));
      bindText(s, 7, padded);
      sqlite3_bind_int(s, 8, static_cast<unsigned char>(k.format));
      sqlite3_bind_int(s, 9, k.hatFuehrende0 == 1 ? 1 : 0);
      bindText(s, 10, textVon(k.sonderDruck));
      // An empty maxLaenge is stored as 0, which is what atoi gives for it.
      sqlite3_bind_int(s, 11, std::atoi(std::string(textVon(k.maxLaenge)).c_str()));
      sqlite3_bind_int(s, 12, insertedKzCode(k.eingefKZ));
      sqlite3_bind_int(s, 13, string2Int(KovaString(std::string(textVon(k.maxMZI)))));
      sqlite3_bind_int64(s, 14, k.maxLfNr);
      sqlite3_step(s);
      // A stepped statement must be reset before it takes new values; the old bindings survive but
      // all fourteen are overwritten.
      sqlite3_reset(s);
    }
  }
  execute("COMMIT");
  sqlite3_finalize(s);
}

bool SqlitePeer::getKennzahlMetaInformation(const Veranlagungszeitraum& period, const FeldSchluessel& key,
                                            kova::data::KennzahlMetaInformation& info) {
  sqlite3_bind_int(statement, 1, period.getJahr());
  const KovaString& name = key.getFeldkennung();
  // SQLITE_STATIC makes no copy, so the name must stay unchanged until the bindings are cleared
  // below.
  sqlite3_bind_text(statement, 2, name.c_str(), static_cast<int>(name.length()), SQLITE_STATIC);
  sqlite3_bind_int64(statement, 3, key.getLfdNrVordruck());
  bool found = false;
  bool rowFound = false;
  while (!rowFound && sqlite3_step(statement) == SQLITE_ROW) {
    // Read before found is set, or the first row would not count as the fallback.
    const bool firstRow = !found;
    found = true;
    rowFound = static_cast<std::uint32_t>(sqlite3_column_int(statement, 0)) == key.getZeilenindex();
    // For line indexes 10, 20, 30 and a key asking for 20, row 10 fills info, row 20 overwrites it
    // and the loop ends. Asked for 40, rows 20 and 30 are skipped, info keeps row 10 and the
    // result is still true.
    if (!firstRow && !rowFound) {
      continue;
    }
    info.setFeldName(textColumn(statement, 10));
    info.setVeranlagungszeitraum(period);
    info.setSonderDruck(textColumn(statement, 6));
    info.setSachbereich(textColumn(statement, 1));
    info.setUntersachbereich(textColumn(statement, 2));
    info.setKennzahl(textColumn(statement, 3));
    info.setZeilenindex(static_cast<unsigned long>(sqlite3_column_int(statement, 0)));
    info.setHatFuehrende0(sqlite3_column_int(statement, 5) == 1);
    info.setLfdNrVordruck(key.getLfdNrVordruck());
    info.setMaxLaenge(sqlite3_column_int(statement, 7));
    info.setMaxMZI(static_cast<unsigned int>(sqlite3_column_int(statement, 9)));
    // On -1 info keeps the value it had, be it the caller's or one set from the first row.
    if (const int code = sqlite3_column_int(statement, 8); code >= 0) {
      info.setEingefKZ(static_cast<kova_eingef_kennzahl_t>(code));
    }
    info.setFormat(FeldFormat(static_cast<char>(sqlite3_column_int(statement, 4))));
  }
  // A match leaves the loop with the query still open; the reset ends it, and clearing drops the
  // pointer into the name.
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  return found;
}

}  // namespace feldstamm::bench
