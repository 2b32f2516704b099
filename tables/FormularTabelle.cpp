#include "tables/FormularTabelle.h"

#include <algorithm>
#include <string_view>

#include "data/Bauhelfer.h"
#include "data/Jahre.h"

namespace feldstamm {

namespace {

const char* const klassenText = "FormularTabelle()";

// The stored number is wrapped first, so that the host type's own equality decides what matches.
// The four lookups that filter by sub-case type share this test and therefore agree.
bool gehoertZu(const Formular& formular, const Unterfallart& unterfallArt) {
  return Unterfallart(formular.getUnterfallArt()) == unterfallArt;
}

// The record's name up to its first NUL, never beyond its field.
KovaString nameVon(const t_formular& satz) {
  const std::string_view text = daten::textVon(satz.name);
  return KovaString(text.data(), text.size());
}

}  // namespace

// The pointer is dereferenced without a test, so getFormularDaten must not return null.
FormularTabelle::FormularTabelle() : FormularTabelle(*getFormularDaten()) {}

FormularTabelle::FormularTabelle(const t_formular_daten& daten) {
  holeLogger("FormularTabelle");
  beginConstruct(klassenText);
  fuelle(daten);
  endConstruct(klassenText);
}

FormularTabelle::~FormularTabelle() {
  beginDestruct(klassenText);
  endDestruct(klassenText);
}

// A count of zero or less leaves all three indexes empty, and every lookup then reports a miss.
void FormularTabelle::fuelle(const t_formular_daten& daten) {
  for (std::int32_t i = 0; i < daten.anzahl; ++i) {
    const t_formular& satz = daten.formulare[i];
    Formular formular(satz.jahr, satz.sortId);
    formular.setUnterfallArt(satz.unterfallArt);
    formular.setVordruckName(nameVon(satz));
    formular.setWert1(static_cast<std::uint32_t>(satz.wert1));
    formular.setWert2(static_cast<std::uint32_t>(satz.wert2));

    // The indexes hold copies, so every setter has to run before this point. Repeated records are
    // treated differently: if two share year 2010 and sort id 58001, the year's list keeps both in
    // order, while the sort id index keeps only the later one. The name index likewise keeps the
    // later of two forms with the same year and name, even if their sort ids differ.
    formulareJeJahr[satz.jahr].push_back(formular);
    formulare.insert_or_assign(formular.getKey(), formular);
    formulareJeName.insert_or_assign(formular.getTextKey(), formular);
  }
}

const std::vector<Formular>* FormularTabelle::formulareDesJahres(std::int32_t jahr) const {
  const auto found = formulareJeJahr.find(jahr);
  return found == formulareJeJahr.end() ? nullptr : &found->second;
}

KovaString FormularTabelle::findVordruckNameByJahrAndSortId(const Veranlagungszeitraum& vz,
                                                            std::uint32_t sortId) const {
  beginMethod("findVordruckNameByJahrAndSortId");
  // getVordruckName returns a reference into the temporary form, which lives until the end of this
  // statement; the name must be copied into result here. The inner lookup also makes its own
  // beginMethod and endMethod calls.
  KovaString result = findByJahrAndSortId(vz, sortId).getVordruckName();
  endMethod("findVordruckNameByJahrAndSortId");
  return result;
}

std::int32_t FormularTabelle::findSortIdByJahrAndVordruckName(const Veranlagungszeitraum& vz,
                                                              const KovaString& name) const {
  beginMethod("findSortIdByJahrAndVordruckName");
  std::int32_t result = 0;
  if (const auto found = formulareJeName.find(formularTextKey(vz.getJahr(), name)); found != formulareJeName.end()) {
    // A sort id above 2147483647 would come out negative, and a stored sort id of 0 looks the same
    // as a miss.
    result = static_cast<std::int32_t>(found->second.getSortId());
  }
  endMethod("findSortIdByJahrAndVordruckName");
  return result;
}

std::vector<Formular> FormularTabelle::findByJahrAndUnterfallArt(const Veranlagungszeitraum& vz,
                                                                 const Unterfallart& unterfallArt) const {
  beginMethod("findByJahrAndUnterfallArt");
  std::vector<Formular> result;
  if (const auto* jahr = formulareDesJahres(vz.getJahr())) {
    for (const Formular& formular : *jahr) {
      if (gehoertZu(formular, unterfallArt)) {
        result.push_back(formular);
      }
    }
  }
  endMethod("findByJahrAndUnterfallArt");
  return result;
}

bool FormularTabelle::checkByJahrAndUnterfallArt(const Veranlagungszeitraum& vz,
                                                 const Unterfallart& unterfallArt) const {
  beginMethod("checkByJahrAndUnterfallArt");
  bool result = false;
  if (const auto* jahr = formulareDesJahres(vz.getJahr())) {
    for (const Formular& formular : *jahr) {
      if (gehoertZu(formular, unterfallArt)) {
        result = true;
        // One match settles the answer. Leaving by break rather than return keeps the endMethod
        // call paired with beginMethod.
        break;
      }
    }
  }
  endMethod("checkByJahrAndUnterfallArt");
  return result;
}

bool FormularTabelle::checkByUnterfallArt(const Unterfallart& unterfallArt) const {
  beginMethod("checkByUnterfallArt()");
  bool result = false;
  for (const auto& [jahr, formulareDesJahres] : formulareJeJahr) {
    for (const Formular& formular : formulareDesJahres) {
      if (gehoertZu(formular, unterfallArt)) {
        result = true;
        break;
      }
    }
    // The inner break leaves only the current year's list; this second test ends the walk over the
    // years.
    if (result) {
      break;
    }
  }
  endMethod("checkByUnterfallArt()");
  return result;
}

std::list<Veranlagungszeitraum> FormularTabelle::getSupportedVeranlagungszeitraeume(
    const Unterfallart& unterfallArt) const {
  beginMethod("getSupportedVeranlagungszeitraeume()");
  std::list<Veranlagungszeitraum> result;
  for (const auto& [jahr, formulareDesJahres] : formulareJeJahr) {
    for (const Formular& formular : formulareDesJahres) {
      if (gehoertZu(formular, unterfallArt)) {
        result.emplace_back(formular.getJahr(), daten::jahresFormat);
      }
    }
  }
  endMethod("getSupportedVeranlagungszeitraeume()");
  return result;
}

std::set<Unterfallart> FormularTabelle::getUnterfallArten() const {
  std::set<Unterfallart> result;
  // Walks the sort id index, not the year lists, so where records share year and sort id only the
  // last one's type counts. The set drops repeated types.
  for (const auto& [key, formular] : formulare) {
    result.insert(Unterfallart(formular.getUnterfallArt()));
  }
  return result;
}

}  // namespace feldstamm
