#include "bench/LeanFormModel.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <memory_resource>
#include <set>
#include <utility>

#include "data/FormularDaten.h"
#include "tables/FeldTabelle.h"
#include "tables/FormularTabelle.h"

namespace feldstamm::bench {

namespace {

// A table's logger, under the name the table asks for.
Logger* tableLogger(const char* table) {
  return Logger::getInstance(KovaString("vozevadi.kova.master.data.impl.") + KovaString(table));
}

bool logs(const Logger* logger) { return logger != nullptr && logger->isDebugEnabled(); }

}  // namespace

LeanFormModel::LeanFormModel() : fieldLogger(tableLogger("FeldTabelle")), formLogger(tableLogger("FormularTabelle")) {
  const FeldTabelle fieldTable;
  const FormularTabelle formTable;
  const t_formular_daten& data = *getFormularDaten();
  for (std::int32_t i = 0; i < data.anzahl; ++i) {
    const t_formular& row = data.formulare[i];
    forms.insert_or_assign(FormularKey(row.jahr, row.sortId),
                           formTable.findByJahrAndSortId(Veranlagungszeitraum(row.jahr, "YYYY"), row.sortId));
  }
}

bool LeanFormModel::getFormularFuerFeld(const Unterfallart& subcaseType, const Veranlagungszeitraum& period,
                                        const KovaString& fieldId, kova::common::Formular& hostForm) const {
  bool found = false;
  std::array<std::byte, 256> buffer;
  std::pmr::monotonic_buffer_resource memory(buffer.data(), buffer.size());
  std::pmr::set<std::reference_wrapper<const KovaString>, std::less<KovaString>> fieldIds(&memory);
  fieldIds.insert(std::cref(fieldId));

  // The field lookup: one pair per form that has the field id in the year.
  std::pmr::list<std::pair<KovaString, std::int32_t>> pairs(&memory);
  if (logs(fieldLogger)) {
    fieldLogger->beginMethod("findVordruckSortIdByFeldkennung");
  }
  if (const auto year = feldIndex.find(period.getJahr()); year != feldIndex.end()) {
    for (const KovaString& id : fieldIds) {
      if (const auto fields = year->second.find(id); fields != year->second.end()) {
        for (const t_feld* field : fields->second) {
          pairs.emplace_back(feldkennungVon(*field), static_cast<std::int32_t>(field->sortId));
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
    const auto stored = forms.find(FormularKey(period.getJahr(), static_cast<std::uint32_t>(sortId)));
    const Formular form = stored == forms.end() ? Formular() : Formular(stored->second);
    if (logs(formLogger)) {
      formLogger->endMethod("findByJahrAndSortId");
    }
    if (!form.hatKeineDaten() && form.getUnterfallArt() == subcaseType.getNummer()) {
      hostForm =
          kova::common::Formular(Veranlagungszeitraum(form.getJahr(), "YYYY"), Unterfallart(form.getUnterfallArt()),
                                 form.getVordruckName(), form.getSortId(), form.getWert1(), form.getWert2());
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
