/*
 * Holds the one table of columns in which a field entry is shown and compared. Each Spalte joins
 * an output name to a function that reads its value as JSON; listenSpalten gives a view of the
 * whole table and metaSpalten one of its tail. Text is converted to UTF-8 on reading, and alsZelle
 * later turns a value into a plain cell.
 */
#include "tools/feldpflege/Spalten.h"

#include <array>

#include "tools/kommandozeile/Zeichensatz.h"

namespace feldstamm::pflege {
namespace {

using nlohmann::ordered_json;

// An entry without metadata gives null, which stays distinct from an empty string, 0 or false in a
// real record; wert is called only when there is a record.
template <typename Wert>
ordered_json metaWert(const FeldEintrag& e, Wert wert) {
  return e.meta ? ordered_json(wert(*e.meta)) : ordered_json(nullptr);
}

// The order here is the order of the views. Columns read from the entry itself come first, those
// that go through metaWert after them.
constexpr std::array alleSpalten = {
    Spalte{"form", [](const FeldEintrag& e) { return ordered_json(utf8(e.formular)); }},
    Spalte{"sortId", [](const FeldEintrag& e) { return ordered_json(e.sortId); }},
    Spalte{"field", [](const FeldEintrag& e) { return ordered_json(utf8(e.feldkennung)); }},
    Spalte{"kennzahl",
           [](const FeldEintrag& e) { return metaWert(e, [](const Metadaten& m) { return utf8(m.kennzahl); }); }},
    Spalte{"format",
           [](const FeldEintrag& e) { return metaWert(e, [](const Metadaten& m) { return utf8(m.format); }); }},
    Spalte{"maxLaenge",
           [](const FeldEintrag& e) { return metaWert(e, [](const Metadaten& m) { return m.maxLaenge; }); }},
    Spalte{"fuehrende0",
           [](const FeldEintrag& e) { return metaWert(e, [](const Metadaten& m) { return m.hatFuehrende0; }); }},
    Spalte{"sachbereich",
           [](const FeldEintrag& e) { return metaWert(e, [](const Metadaten& m) { return utf8(m.sachbereich); }); }},
    Spalte{"zeilenindex",
           [](const FeldEintrag& e) { return metaWert(e, [](const Metadaten& m) { return m.zeilenindex; }); }},
    Spalte{"lfdNrBis", [](const FeldEintrag& e) { return metaWert(e, [](const Metadaten& m) { return m.lfdNrBis; }); }},
};
// Index of kennzahl, after form (0), sortId (1) and field (2). It has to move along when a column
// is put in before it.
constexpr std::size_t ersteMetaSpalte = 3;

}  // namespace

std::span<const Spalte> listenSpalten() { return alleSpalten; }
// Leaves out the first three of the ten columns, so seven remain.
std::span<const Spalte> metaSpalten() { return std::span(alleSpalten).subspan(ersteMetaSpalte); }

std::string alsZelle(const ordered_json& wert) {
  if (wert.is_null()) {
    return "";
  }
  if (wert.is_boolean()) {
    return wert.get<bool>() ? "yes" : "no";
  }
  // A string is taken out directly because dump() would add quotes and escapes; a number such as
  // 12 is dumped as "12".
  return wert.is_string() ? wert.get<std::string>() : wert.dump();
}

std::string utf8(const std::string& cp1252) { return cli::cp1252ZuUtf8(cp1252); }

}  // namespace feldstamm::pflege
