#include "tools/dump/DiffSummary.h"

#include <algorithm>
#include <ostream>
#include <tuple>
#include <utility>

#include "tools/cli/ControlCharacters.h"
#include "tools/cli/Hints.h"
#include "tools/cli/TextTable.h"

namespace feldstamm::dump {

using nlohmann::ordered_json;
namespace {

// A field id as a cell: as it is when it is letters, digits and '_', else
// as a JSON string (the empty id as ""); "-" for a query without a field.
std::string fieldCell(const std::optional<std::string>& feld) {
  if (!feld) {
    return "-";
  }
  const bool plain = !feld->empty() && std::all_of(feld->begin(), feld->end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  });
  return plain ? *feld : jsonText(ordered_json(*feld));
}

std::string joined(const std::vector<std::string>& teile) {
  std::string text;
  for (const std::string& teil : teile) {
    text += (text.empty() ? "" : ", ") + teil;
  }
  return text;
}

std::string opsCell(const DiffSummary::Where& wo) { return joined({wo.ops.begin(), wo.ops.end()}); }

std::string subCasesCell(const DiffSummary::Where& wo) {
  std::vector<std::string> teile;
  for (const std::int64_t nummer : wo.nummern) {
    teile.push_back(std::to_string(nummer));
  }
  for (const std::string& name : wo.namen) {
    // A name that reads as a number is quoted: the sub-case type 58 is not the name "58".
    const bool wieZahl =
        std::all_of(name.begin(), name.end(), [](char c) { return (c >= '0' && c <= '9') || c == '-'; });
    teile.push_back(wieZahl ? jsonText(ordered_json(name)) : name);
  }
  return teile.empty() ? "-" : joined(teile);
}

std::string yearsCell(const DiffSummary::Where& wo) {
  if (wo.jahre.empty()) {
    return "-";
  }
  std::vector<int> jahre;
  for (const std::int64_t jahr : wo.jahre) {
    jahre.push_back(static_cast<int>(jahr));
  }
  return cli::yearList(jahre);
}

std::string queriesCell(std::size_t anzahl) { return std::to_string(anzahl) + (anzahl == 1 ? " query" : " queries"); }

void addWhere(ordered_json& eintrag, const DiffSummary::Where& wo) {
  eintrag["ops"] = wo.ops;
  ordered_json unterfaelle = ordered_json::array();
  for (const std::int64_t nummer : wo.nummern) {
    unterfaelle.push_back(nummer);
  }
  for (const std::string& name : wo.namen) {
    unterfaelle.push_back(name);
  }
  eintrag["unterfallarten"] = std::move(unterfaelle);
  eintrag["jahre"] = wo.jahre;
  eintrag["queries"] = wo.queries;
}

// Text as Markdown code, in a fence of more backticks than it holds.
std::string code(const std::string& text) {
  std::size_t laengste = 0;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t n = 0;
    while (i + n < text.size() && text[i + n] == '`') {
      ++n;
    }
    laengste = std::max(laengste, n);
    i += n == 0 ? 1 : n;
  }
  const std::string zaun(laengste + 1, '`');
  const bool rand = !text.empty() && (text.front() == '`' || text.back() == '`');
  return zaun + (rand ? " " : "") + text + (rand ? " " : "") + zaun;
}

// A row of a Markdown table, '|' escaped in every cell (also in code) so
// that the row keeps its cells.
std::string markdownRow(const std::vector<std::string>& zellen) {
  std::string zeile = "|";
  for (const std::string& zelle : zellen) {
    std::string text;
    for (const char c : cli::escapeControlCharacters(zelle)) {
      text += c == '|' ? "\\|" : std::string(1, c);
    }
    zeile += " " + text + " |";
  }
  return zeile + "\n";
}

}  // namespace

void DiffSummary::Where::add(const ordered_json& query) {
  ++queries;
  if (const auto op = query.find("op"); op != query.end()) {
    ops.insert(op->is_string() ? op->get<std::string>() : jsonText(*op));
  }
  if (const auto unterfallart = query.find("unterfallart"); unterfallart != query.end()) {
    if (unterfallart->is_number_integer()) {
      nummern.insert(unterfallart->get<std::int64_t>());
    } else {
      namen.insert(unterfallart->is_string() ? unterfallart->get<std::string>() : jsonText(*unterfallart));
    }
  }
  if (const auto jahr = query.find("jahr"); jahr != query.end() && jahr->is_number_integer()) {
    jahre.insert(jahr->get<std::int64_t>());
  }
}

namespace {

std::optional<std::string> fieldOf(const ordered_json& query) {
  const auto feld = query.find("field");
  if (feld == query.end()) {
    return std::nullopt;
  }
  return feld->is_string() ? feld->get<std::string>() : jsonText(*feld);
}

}  // namespace

void DiffSummary::changed(const ordered_json& query, const std::vector<Change>& changes) {
  const std::optional<std::string> feld = fieldOf(query);
  for (const Change& change : changes) {
    ordered_json json = changeJson(change);
    json.erase("member");
    ChangeLine& zeile = aenderungen[ChangeKey{feld, change.member, jsonText(json)}];
    if (zeile.where.queries == 0) {
      zeile.text = changeText(change);
    }
    // No two changes of one answer share member and change.
    zeile.where.add(query);
  }
}

void DiffSummary::onlyIn(bool old, const ordered_json& query) { nurIn[{old, fieldOf(query)}].add(query); }

namespace {

// A line of the summary: the fields whose queries share what changed and
// where, or that one side alone asked in the same places.
struct Line {
  std::vector<std::optional<std::string>> felder;
  DiffSummary::Where where;             // the queries of all its fields
  const std::string* member = nullptr;  // null: asked by one side alone
  const std::string* change = nullptr;  // the change's JSON text, without its member
  const std::string* changeText = nullptr;
  bool old = false;  // asked by OLD alone
};

// Where without the number of queries: what fields share to share a line.
struct Places {
  std::set<std::string> ops;
  std::set<std::int64_t> nummern;
  std::set<std::string> namen;
  std::set<std::int64_t> jahre;
  auto operator<=>(const Places&) const = default;
};

Places placesOf(const DiffSummary::Where& wo) { return {wo.ops, wo.nummern, wo.namen, wo.jahre}; }

// Adds a field's queries to the line of those that share the key.
template <typename Key>
void gather(std::vector<Line>& zeilen, std::map<Key, std::size_t>& zeileVon, const Key& key, Line neu,
            const std::optional<std::string>& feld, const DiffSummary::Where& wo) {
  const auto [stelle, erste] = zeileVon.try_emplace(key, zeilen.size());
  if (erste) {
    neu.where = wo;
    neu.where.queries = 0;
    zeilen.push_back(std::move(neu));
  }
  Line& zeile = zeilen[stelle->second];
  zeile.felder.push_back(feld);
  zeile.where.queries += wo.queries;
}

std::string fieldsCell(const Line& zeile) {
  return zeile.felder.size() == 1 ? fieldCell(zeile.felder.front()) : std::to_string(zeile.felder.size()) + " fields";
}

}  // namespace

void DiffSummary::write(DiffFormat format, const DiffCounts& counts, std::ostream& ausgabe) const {
  std::vector<Line> zeilen;
  std::map<std::tuple<std::string, std::string, Places>, std::size_t> aenderungVon;
  for (const auto& [schluessel, zeile] : aenderungen) {
    Line neu;
    neu.member = &schluessel.member;
    neu.change = &schluessel.change;
    neu.changeText = &zeile.text;
    gather(zeilen, aenderungVon, std::tuple(schluessel.member, schluessel.change, placesOf(zeile.where)),
           std::move(neu), schluessel.field, zeile.where);
  }
  std::map<std::pair<bool, Places>, std::size_t> nurInVon;
  for (const auto& [schluessel, wo] : nurIn) {
    Line neu;
    neu.old = schluessel.first;
    gather(zeilen, nurInVon, std::pair(schluessel.first, placesOf(wo)), std::move(neu), schluessel.second, wo);
  }

  if (format == DiffFormat::json) {
    ordered_json liste = ordered_json::array();
    for (const Line& zeile : zeilen) {
      ordered_json eintrag = ordered_json::object();
      ordered_json felder = ordered_json::array();
      for (const auto& feld : zeile.felder) {
        if (feld) {
          felder.push_back(*feld);
        }
      }
      if (!felder.empty()) {
        eintrag["fields"] = std::move(felder);
      }
      if (zeile.member != nullptr) {
        eintrag["member"] = *zeile.member;
        eintrag.update(ordered_json::parse(*zeile.change));
      } else {
        eintrag["onlyIn"] = zeile.old ? "OLD" : "NEW";
      }
      addWhere(eintrag, zeile.where);
      liste.push_back(std::move(eintrag));
    }
    ordered_json objekt = ordered_json::object();
    objekt["summary"] = std::move(liste);
    objekt["changed"] = counts.changed;
    objekt["onlyInOld"] = counts.onlyInOld;
    objekt["onlyInNew"] = counts.onlyInNew;
    ausgabe << jsonText(objekt) << '\n';
    return;
  }
  if (!counts.any()) {
    return;
  }

  const bool markdown = format == DiffFormat::markdown;
  std::vector<std::vector<std::string>> tabelle;
  for (const Line& zeile : zeilen) {
    std::string was = zeile.old ? "only in OLD" : "only in NEW";
    if (zeile.member != nullptr) {
      was = markdown ? code(*zeile.member) + ": " + code(*zeile.changeText) : *zeile.member + ": " + *zeile.changeText;
    }
    tabelle.push_back({markdown && zeile.felder.size() == 1 ? code(fieldsCell(zeile)) : fieldsCell(zeile),
                       opsCell(zeile.where), subCasesCell(zeile.where), yearsCell(zeile.where),
                       markdown ? std::to_string(zeile.where.queries) : queriesCell(zeile.where.queries),
                       std::move(was)});
  }
  if (markdown) {
    ausgabe << "| fields | operations | sub-case types | years | queries | change |\n"
            << "| --- | --- | --- | --- | ---: | --- |\n";
    for (const auto& zeile : tabelle) {
      ausgabe << markdownRow(zeile);
    }
    ausgabe << "\n";
  } else {
    ausgabe << cli::tabelle(tabelle);
  }
  ausgabe << countsText(counts) << '\n';
}

}  // namespace feldstamm::dump
