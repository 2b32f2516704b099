/*
 * Answers which form belongs to a field id in a given year and subcase, in two stages. The
 * constructor copies the built-in forms into a map keyed by year and sort id. A query first
 * collects a sort id for each field the shared field index lists under that year and id, then
 * looks each one up in the map and keeps those of the wanted subcase. The constructor has to run
 * first, since building its field table is what ensures the index is filled.
 */
#include "bench/LeanFormModel.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <memory_resource>
#include <set>
#include <string_view>
#include <tuple>
#include <utility>

#include "data/Bauhelfer.h"
#include "data/FormularDaten.h"
#include "tables/FeldTabelle.h"
#include "tables/FormularTabelle.h"

namespace feldstamm::bench {

namespace {

// A table's logger, under the name the table asks for.
Logger* tableLogger(const char* table) {
  return Logger::getInstance(KovaString("vozevadi.kova.master.data.impl.") + KovaString(table));
}

// A null logger counts as switched off.
bool logs(const Logger* logger) { return logger != nullptr && logger->isDebugEnabled(); }

}  // namespace

LeanFormModel::LeanFormModel() : fieldLogger(tableLogger("FeldTabelle")), formLogger(tableLogger("FormularTabelle")) {
  const FeldTabelle fieldTable;
  const FormularTabelle formTable;
  const t_formular_daten& data = *getFormularDaten();
  for (std::int32_t i = 0; i < data.anzahl; ++i) {
    const t_formular& row = data.formulare[i];
    const Formular form = formTable.findByJahrAndSortId(Veranlagungszeitraum(row.jahr, "YYYY"), row.sortId);
    // A second row with the same year and sort id would replace the first.
    forms.insert_or_assign(LeanFormKey(form.getJahr(), form.getSortId()),
                           LeanForm(form.getJahr(), form.getSortId(), form.getVordruckName(), form.getUnterfallArt(),
                                    form.getWert1(), form.getWert2()));
  }
}

bool LeanFormModel::getFormularFuerFeld(const Unterfallart& subcaseType, const Veranlagungszeitraum& period,
                                        const KovaString& fieldId, kova::common::Formular& hostForm) const {
  bool found = false;
  // Declared before the set and the list, so that it outlives both. Once the 256 bytes are used
  // up, the resource goes on with heap blocks.
  std::array<std::byte, 256> buffer;
  std::pmr::monotonic_buffer_resource memory(buffer.data(), buffer.size());
  std::pmr::set<std::reference_wrapper<const KovaString>, std::less<KovaString>> fieldIds(&memory);
  // Holds a reference, not a copy, so the caller's string must stay alive for the whole call.
  fieldIds.insert(std::cref(fieldId));

  // The field lookup: one pair per form that has the field id in the year.
  std::pmr::list<std::pair<KovaString, std::int32_t>> pairs(&memory);
  if (logs(fieldLogger)) {
    fieldLogger->beginMethod("findVordruckSortIdByFeldkennung");
  }
  // An unknown year or field id leaves the list empty, and the call then returns false with the
  // caller's form untouched.
  if (const auto year = feldIndex.find(period.getJahr()); year != feldIndex.end()) {
    for (const KovaString& id : fieldIds) {
      if (const auto fields = year->second.find(id); fields != year->second.end()) {
        for (const t_feld* field : fields->second) {
          const std::string_view text = daten::textVon(field->Feldkennung);
          pairs.emplace_back(std::piecewise_construct, std::forward_as_tuple(text.data(), text.size()),
                             std::forward_as_tuple(static_cast<std::int32_t>(field->sortId)));
        }
      }
    }
  }
  if (logs(fieldLogger)) {
    fieldLogger->endMethod("findVordruckSortIdByFeldkennung");
  }

  for (const auto& [id, sortId] : pairs) {
    // The form lookup: a copy of the stored form, or a default one.
    if (logs(formLogger)) {
      formLogger->beginMethod("findByJahrAndSortId");
    }
    const auto stored = forms.find(LeanFormKey(period.getJahr(), static_cast<std::uint32_t>(sortId)));
    const LeanForm form = stored == forms.end() ? LeanForm() : LeanForm(stored->second);
    if (logs(formLogger)) {
      formLogger->endMethod("findByJahrAndSortId");
    }
    // The flag is tested first because a default form has subcase 0 and would otherwise match a
    // query for subcase 0.
    if (!form.hatKeineDaten() && form.subcaseType == subcaseType.getNummer()) {
      // The loop doesn't stop at a match: if two pairs fit, the later one overwrites the earlier.
      hostForm = kova::common::Formular(Veranlagungszeitraum(form.year, "YYYY"), Unterfallart(form.subcaseType),
                                        form.name, form.sortId, form.value1, form.value2);
      found = true;
    }
  }
  return found;
}

bool LeanFormModel::hatFormularFuerFeld(const Unterfallart& subcaseType, const Veranlagungszeitraum& period,
                                        const KovaString& fieldId) const {
  kova::common::Formular hostForm;
  return getFormularFuerFeld(subcaseType, period, fieldId, hostForm);
}

}  // namespace feldstamm::bench
