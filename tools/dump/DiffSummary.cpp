/*
 * Gathers the differences of two dumps in maps and writes them as text, Markdown or JSON. The
 * recording methods file each query under its field and what differs, and a Where collects the
 * places and the number of queries. Once all queries are recorded, write turns the map entries
 * into lines, joining the fields that share both difference and places, and only then formats
 * them. The totals are passed in by the caller and are not derived from the maps.
 */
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
std::string fieldCell(const std::optional<std::string>& field) {
  if (!field) {
    return "-";
  }
  // all_of is true for an empty range, so the empty id needs its own check to be quoted instead of
  // leaving a blank cell.
  const bool plain = !field->empty() && std::all_of(field->begin(), field->end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  });
  return plain ? *field : jsonText(ordered_json(*field));
}

std::string joined(const std::vector<std::string>& parts) {
  std::string text;
  for (const std::string& part : parts) {
    text += (text.empty() ? "" : ", ") + part;
  }
  return text;
}

std::string opsCell(const DiffSummary::Where& where_) { return joined({where_.ops.begin(), where_.ops.end()}); }

std::string subCasesCell(const DiffSummary::Where& where_) {
  std::vector<std::string> parts;
  // Numbers come before names, each in the ascending order of its set.
  for (const std::int64_t number : where_.numbers) {
    parts.push_back(std::to_string(number));
  }
  for (const std::string& name : where_.names) {
    // A name that reads as a number is quoted: the sub-case type 58 is not the name "58".
    const bool likeNumber =
        std::all_of(name.begin(), name.end(), [](char c) { return (c >= '0' && c <= '9') || c == '-'; });
    parts.push_back(likeNumber ? jsonText(ordered_json(name)) : name);
  }
  return parts.empty() ? "-" : joined(parts);
}

std::string yearsCell(const DiffSummary::Where& where_) {
  // A line can have queries but no year, since Where::add skips a "jahr" that is absent or not an
  // integer.
  if (where_.years.empty()) {
    return "-";
  }
  std::vector<int> years;
  for (const std::int64_t year : where_.years) {
    years.push_back(static_cast<int>(year));
  }
  return cli::yearList(years);
}

std::string queriesCell(std::size_t count_) { return std::to_string(count_) + (count_ == 1 ? " query" : " queries"); }

// Numbers stay JSON numbers and names stay strings, so 58 and "58" remain distinct here without
// the extra quoting of the text cell.
void addWhere(ordered_json& entry, const DiffSummary::Where& where_) {
  entry["ops"] = where_.ops;
  ordered_json subCases = ordered_json::array();
  for (const std::int64_t number : where_.numbers) {
    subCases.push_back(number);
  }
  for (const std::string& name : where_.names) {
    subCases.push_back(name);
  }
  entry["unterfallarten"] = std::move(subCases);
  entry["jahre"] = where_.years;
  entry["queries"] = where_.queries;
}

// Text as Markdown code, in a fence of more backticks than it holds.
std::string code(const std::string& text) {
  // Finds the longest run of backticks: "a``b" has a run of 2 and so gets a fence of 3. A run is
  // skipped as a whole, any other character singly.
  std::size_t longest = 0;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t n = 0;
    while (i + n < text.size() && text[i + n] == '`') {
      ++n;
    }
    longest = std::max(longest, n);
    i += n == 0 ? 1 : n;
  }
  const std::string fence(longest + 1, '`');
  // A backtick at either edge would merge with the fence. Markdown drops one blank on each side
  // again, so the shown text is unchanged.
  const bool rand = !text.empty() && (text.front() == '`' || text.back() == '`');
  return fence + (rand ? " " : "") + text + (rand ? " " : "") + fence;
}

// A row of a Markdown table, '|' escaped in every cell (also in code) so
// that the row keeps its cells.
std::string markdownRow(const std::vector<std::string>& cells_) {
  std::string line = "|";
  for (const std::string& cell : cells_) {
    std::string text;
    // Control characters are escaped as well because a line break inside a cell would end the
    // table row.
    for (const char c : cli::escapeControlCharacters(cell)) {
      text += c == '|' ? "\\|" : std::string(1, c);
    }
    line += " " + text + " |";
  }
  return line + "\n";
}

}  // namespace

void DiffSummary::Where::add(const ordered_json& query) {
  // The query counts even if it lacks some of the members read below; an absent one just adds no
  // place.
  ++queries;
  if (const auto op = query.find("op"); op != query.end()) {
    ops.insert(op->is_string() ? op->get<std::string>() : jsonText(*op));
  }
  if (const auto unterfallart = query.find("unterfallart"); unterfallart != query.end()) {
    // Two sets keep a numeric sub-case type apart from a name with the same digits.
    if (unterfallart->is_number_integer()) {
      numbers.insert(unterfallart->get<std::int64_t>());
    } else {
      names.insert(unterfallart->is_string() ? unterfallart->get<std::string>() : jsonText(*unterfallart));
    }
  }
  if (const auto year = query.find("jahr"); year != query.end() && year->is_number_integer()) {
    years.insert(year->get<std::int64_t>());
  }
}

// Places are united but queries are summed, so both sides must stand for different queries, or
// some would be counted twice.
void DiffSummary::Where::merge(const Where& other) {
  ops.insert(other.ops.begin(), other.ops.end());
  numbers.insert(other.numbers.begin(), other.numbers.end());
  names.insert(other.names.begin(), other.names.end());
  years.insert(other.years.begin(), other.years.end());
  queries += other.queries;
}

namespace {

// No value means that the query has no field, which stays distinct from a field whose id is the
// empty string.
std::optional<std::string> fieldOf(const ordered_json& query) {
  const auto field = query.find("field");
  if (field == query.end()) {
    return std::nullopt;
  }
  return field->is_string() ? field->get<std::string>() : jsonText(*field);
}

}  // namespace

void DiffSummary::changed(const ordered_json& query, const std::vector<Change>& changes) {
  const std::optional<std::string> field = fieldOf(query);
  // A query with three changes is added to three entries, so the query numbers of the lines can
  // add up to more than the total of changed queries.
  for (const Change& change : changes) {
    ordered_json json = changeJson(change);
    // The member has its own place in the key, and write puts it back into the JSON entry.
    json.erase("member");
    ChangeLine& line = changes_[ChangeKey{field, change.member, jsonText(json)}];
    // Zero queries means that operator[] has just created the entry; the add below raises the
    // number, so the text is set once.
    if (line.where.queries == 0) {
      line.text = changeText(change);
    }
    // No two changes of one answer share member and change.
    line.where.add(query);
  }
}

void DiffSummary::onlyIn(bool old, const ordered_json& query) { onlyIn_[{old, fieldOf(query)}].add(query); }

void DiffSummary::againstYearBefore(const ordered_json& query, std::int64_t yearBefore, Against against,
                                    const std::vector<Change>& changes) {
  const std::optional<std::string> field = fieldOf(query);
  const auto textOf = [&query](const char* name) {
    const auto found = query.find(name);
    return found == query.end() ? std::string() : found->is_string() ? found->get<std::string>() : jsonText(*found);
  };
  const auto year = query.find("jahr");
  // Each query gets its entry here whatever its answer, so that one differing answer can rule out
  // the matching answers under the same key. An absent member becomes an empty string, an absent
  // year 0.
  Same& same = same_[SameKey{yearBefore, field, textOf("op"), textOf("unterfallart"),
                             year != query.end() && year->is_number_integer() ? year->get<std::int64_t>() : 0}];
  if (against == Against::same) {
    same.where.add(query);
    return;
  }
  // Never reset, so it does not matter whether the differing query comes before or after the equal
  // ones. It is also set when the list of changes is empty.
  same.differs = true;
  if (against != Against::changed) {
    // These answers have no single member to name, so member and change stay empty and a field has
    // one entry for each such answer and year before.
    yearChanges_[YearChangeKey{yearBefore, field, against, {}, {}}].where.add(query);
    return;
  }
  for (const Change& change : changes) {
    ordered_json json = changeJson(change);
    json.erase("member");
    ChangeLine& line = yearChanges_[YearChangeKey{yearBefore, field, against, change.member, jsonText(json)}];
    if (line.where.queries == 0) {
      line.text = changeText(change);
    }
    line.where.add(query);
  }
}

namespace {

// A line of the summary: the fields whose queries share what changed and
// where, or that one side alone asked in the same places.
struct Line {
  // An entry without a value stands for the queries without a field and counts as one in "N
  // fields".
  std::vector<std::optional<std::string>> fields;
  DiffSummary::Where where;             // the queries of all its fields
  // The three pointers refer to strings inside the summary's maps, so a Line is valid only while
  // those entries exist. Against a year before, they are set only for a changed answer.
  const std::string* member = nullptr;  // null: asked by one side alone
  const std::string* change = nullptr;  // the change's JSON text, without its member
  const std::string* changeText = nullptr;
  // Has a meaning only when both member and yearBefore are unset.
  bool old = false;  // asked by OLD alone
  // A new year's line: the year it is compared with, and what it says.
  std::optional<std::int64_t> yearBefore;
  DiffSummary::Against against = DiffSummary::Against::changed;
};

// What a new year's line says, without its member's change.
std::string againstText(const Line& line) {
  // The line must have a yearBefore; write checks that before it calls this.
  const std::string year = std::to_string(*line.yearBefore);
  switch (line.against) {
    case DiffSummary::Against::same: return "answered as in " + year;
    case DiffSummary::Against::newField: return "new field (against " + year + ")";
    case DiffSummary::Against::fieldGone: return "field gone (against " + year + ")";
    case DiffSummary::Against::notAsked: return "not asked in " + year;
    // A changed answer gets only the suffix, which write appends to the member's change, as in
    // "meta.maxLaenge: 13 -> 15 (against 2010)".
    case DiffSummary::Against::changed: break;
  }
  return "(against " + year + ")";
}

// The same in the JSON of the summary.
const char* againstName(DiffSummary::Against against) {
  switch (against) {
    case DiffSummary::Against::same: return "same";
    case DiffSummary::Against::newField: return "newField";
    case DiffSummary::Against::fieldGone: return "fieldGone";
    case DiffSummary::Against::notAsked: return "notAsked";
    case DiffSummary::Against::changed: break;
  }
  return "changed";
}

// Where without the number of queries: what fields share to share a line.
struct Places {
  std::set<std::string> ops;
  std::set<std::int64_t> numbers;
  std::set<std::string> names;
  std::set<std::int64_t> years;
  auto operator<=>(const Places&) const = default;
};

Places placesOf(const DiffSummary::Where& where_) { return {where_.ops, where_.numbers, where_.names, where_.years}; }

// Adds a field's queries to the line of those that share the key.
template <typename Key>
void gather(std::vector<Line>& lines, std::map<Key, std::size_t>& lineOf, const Key& key, Line newer,
            const std::optional<std::string>& field, const DiffSummary::Where& where_) {
  // lines.size() is the index that a new line is about to get; a known key keeps its earlier
  // index. Indexes stay right when push_back moves the lines, which pointers would not.
  const auto [place, firstOf] = lineOf.try_emplace(key, lines.size());
  if (firstOf) {
    newer.where = where_;
    // The places are taken from the first field, but its queries are added below like those of
    // later fields. Two fields with 216 queries each give 432, not 648. This relies on the key
    // containing the places, so that they hold for all fields of the line.
    newer.where.queries = 0;
    lines.push_back(std::move(newer));
  }
  Line& line = lines[place->second];
  line.fields.push_back(field);
  line.where.queries += where_.queries;
}

std::string fieldsCell(const Line& line) {
  return line.fields.size() == 1 ? fieldCell(line.fields.front()) : std::to_string(line.fields.size()) + " fields";
}

}  // namespace

void DiffSummary::write(DiffFormat format, const DiffCounts& counts, std::ostream& output) const {
  std::vector<Line> lines;
  // The key leaves out the field, which is what joins fields. If "09" and "10" both change
  // meta.maxLaenge from 95 to 96 in the same places, they become one line, "2 fields". The passes
  // below append to the same list, so their order is the order of the output.
  std::map<std::tuple<std::string, std::string, Places>, std::size_t> changeOf;
  for (const auto& [key_, line] : changes_) {
    Line newer;
    newer.member = &key_.member;
    newer.change = &key_.change;
    newer.changeText = &line.text;
    gather(lines, changeOf, std::tuple(key_.member, key_.change, placesOf(line.where)), std::move(newer), key_.field,
           line.where);
  }
  std::map<std::pair<bool, Places>, std::size_t> onlyInOf;
  // false sorts before true, so what NEW alone asked comes before what OLD alone asked.
  for (const auto& [key_, where_] : onlyIn_) {
    Line newer;
    newer.old = key_.first;
    gather(lines, onlyInOf, std::pair(key_.first, placesOf(where_)), std::move(newer), key_.second, where_);
  }
  std::map<std::tuple<std::int64_t, Against, std::string, std::string, Places>, std::size_t> yearChangeOf;
  for (const auto& [key_, line] : yearChanges_) {
    Line newer;
    newer.yearBefore = key_.yearBefore;
    newer.against = key_.against;
    // For other answers the pointers stay null, and the output below takes that as the sign that
    // there is no change to print.
    if (key_.against == Against::changed) {
      newer.member = &key_.member;
      newer.change = &key_.change;
      newer.changeText = &line.text;
    }
    gather(lines, yearChangeOf,
           std::tuple(key_.yearBefore, key_.against, key_.member, key_.change, placesOf(line.where)), std::move(newer),
           key_.field, line.where);
  }
  // A field answered as the year before in an operation: the sub-case types
  // and years where every query was.
  std::map<std::tuple<std::int64_t, std::optional<std::string>, std::string>, Where> sameOf;
  for (const auto& [key_, same] : same_) {
    // A single differing query drops the whole entry, that is, this field, operation, sub-case
    // type and year.
    if (!same.differs && same.where.queries != 0) {
      // Sub-case type and year are no longer part of the key, so entries for 57 and 58 in 2011
      // become one with both types and the sum of their queries.
      sameOf[std::tuple(key_.yearBefore, key_.field, key_.op)].merge(same.where);
    }
  }
  std::map<std::pair<std::int64_t, Places>, std::size_t> sameLineOf;
  for (const auto& [key_, where_] : sameOf) {
    Line newer;
    newer.yearBefore = std::get<0>(key_);
    newer.against = Against::same;
    gather(lines, sameLineOf, std::pair(std::get<0>(key_), placesOf(where_)), std::move(newer), std::get<1>(key_),
           where_);
  }

  if (format == DiffFormat::json) {
    ordered_json list_ = ordered_json::array();
    for (const Line& line : lines) {
      ordered_json entry = ordered_json::object();
      ordered_json fields = ordered_json::array();
      for (const auto& field : line.fields) {
        // Queries without a field add no id to the list but still count in the line's queries.
        if (field) {
          fields.push_back(*field);
        }
      }
      if (!fields.empty()) {
        entry["fields"] = std::move(fields);
      }
      if (line.yearBefore) {
        entry["against"] = *line.yearBefore;
        entry["answer"] = againstName(line.against);
      }
      if (line.member != nullptr) {
        entry["member"] = *line.member;
        // The change was kept as JSON text to serve as a map key, and is parsed back here. Its
        // members join the entry before the places do, and ordered_json keeps that order in the
        // output.
        entry.update(ordered_json::parse(*line.change));
      } else if (!line.yearBefore) {
        entry["onlyIn"] = line.old ? "OLD" : "NEW";
      }
      addWhere(entry, line.where);
      list_.push_back(std::move(entry));
    }
    ordered_json object = ordered_json::object();
    object["summary"] = std::move(list_);
    object["changed"] = counts.changed;
    object["onlyInOld"] = counts.onlyInOld;
    object["onlyInNew"] = counts.onlyInNew;
    output << jsonText(object) << '\n';
    return;
  }
  // The counts alone decide this, not the gathered lines. JSON has returned by now, so it is
  // written even when all counts are zero.
  if (!counts.any()) {
    return;
  }

  const bool markdown = format == DiffFormat::markdown;
  std::vector<std::vector<std::string>> tabelle;
  for (const Line& line : lines) {
    // Stands only for lines with neither a member nor a year before; the branches below replace it
    // for the others.
    std::string was = line.old ? "only in OLD" : "only in NEW";
    if (line.member != nullptr) {
      was = markdown ? code(*line.member) + ": " + code(*line.changeText) : *line.member + ": " + *line.changeText;
      if (line.yearBefore) {
        was += " " + againstText(line);
      }
    } else if (line.yearBefore) {
      was = againstText(line);
    }
    // Only a single field id is set as code, not the phrase "N fields". The change goes last
    // because textTable does not pad the last cell, so a long one stretches no column.
    tabelle.push_back({markdown && line.fields.size() == 1 ? code(fieldsCell(line)) : fieldsCell(line),
                       opsCell(line.where), subCasesCell(line.where), yearsCell(line.where),
                       markdown ? std::to_string(line.where.queries) : queriesCell(line.where.queries),
                       std::move(was)});
  }
  if (markdown) {
    output << "| fields | operations | sub-case types | years | queries | change |\n"
           << "| --- | --- | --- | --- | ---: | --- |\n";
    for (const auto& line : tabelle) {
      output << markdownRow(line);
    }
    // Without the blank line, Markdown would take the counts for another row of the table.
    output << "\n";
  } else {
    output << cli::textTable(tabelle);
  }
  output << countsText(counts) << '\n';
}

}  // namespace feldstamm::dump
