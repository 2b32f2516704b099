// The three built-in data sets describe the same forms: in every year the
// Kennzahl data has a record for exactly the field ids that the two forms
// carry, and the forms of the field data are those of the form data.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "data/FeldDaten.h"
#include "data/FormularDaten.h"
#include "data/KennzahlDaten.h"

namespace {

std::string text(const char* feld, std::size_t breite) { return std::string(feld, ::strnlen(feld, breite)); }

TEST(DataConsistency, KennzahlRecordsAreTheFieldIdsOfBothFormsInEveryYear) {
  const auto* felder = feldstamm::getFeldDaten();
  const auto* kennzahlen = feldstamm::getKennzahlDaten();
  ASSERT_EQ(felder->anzahlJahre, kennzahlen->anzahl);
  for (int j = 0; j < felder->anzahlJahre; ++j) {
    const auto& feldJahr = felder->jahre[j];
    const auto& index = kennzahlen->jahre[j];
    ASSERT_EQ(feldJahr.jahr, index.jahr);
    SCOPED_TRACE(feldJahr.jahr);

    std::set<std::string> fieldIds;
    for (int i = 0; i < feldJahr.anzahlFelder; ++i) {
      fieldIds.insert(text(feldJahr.felder[i]->Feldkennung, sizeof feldJahr.felder[i]->Feldkennung));
    }
    std::set<std::string> namen;
    const auto* jahr = index.jahrDaten;
    for (int g = 0; g < jahr->anzahl; ++g) {
      const auto* gruppe = jahr->gruppen[g];
      for (int k = 0; k < gruppe->anzahl; ++k) {
        namen.insert(text(gruppe->kennzahlen[k]->name, sizeof gruppe->kennzahlen[k]->name));
      }
    }
    EXPECT_EQ(namen, fieldIds);
  }
}

TEST(DataConsistency, FieldDataFormsAreTheFormDataForms) {
  const auto* felder = feldstamm::getFeldDaten();
  const auto* formulare = feldstamm::getFormularDaten();
  std::set<std::pair<int, unsigned>> fromForms;
  for (int i = 0; i < formulare->anzahl; ++i) {
    fromForms.insert({formulare->formulare[i].jahr, formulare->formulare[i].sortId});
  }
  std::set<std::pair<int, unsigned>> fromFields;
  for (int j = 0; j < felder->anzahlJahre; ++j) {
    const auto& jahr = felder->jahre[j];
    for (int i = 0; i < jahr.anzahlFelder; ++i) {
      fromFields.insert({jahr.jahr, jahr.felder[i]->sortId});
    }
  }
  EXPECT_EQ(fromFields, fromForms);
}

}  // namespace
