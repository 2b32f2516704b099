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

std::string text(const char* field, std::size_t breite) { return std::string(field, ::strnlen(field, breite)); }

TEST(DataConsistency, KennzahlRecordsAreTheFieldIdsOfBothFormsInEveryYear) {
  const auto* fields = feldstamm::getFeldDaten();
  const auto* kennzahlRecords = feldstamm::getKennzahlDaten();
  ASSERT_EQ(fields->anzahlJahre, kennzahlRecords->anzahl);
  for (int j = 0; j < fields->anzahlJahre; ++j) {
    const auto& fieldYear = fields->jahre[j];
    const auto& index = kennzahlRecords->jahre[j];
    ASSERT_EQ(fieldYear.jahr, index.jahr);
    SCOPED_TRACE(fieldYear.jahr);

    std::set<std::string> fieldIds;
    for (int i = 0; i < fieldYear.anzahlFelder; ++i) {
      fieldIds.insert(text(fieldYear.felder[i]->Feldkennung, sizeof fieldYear.felder[i]->Feldkennung));
    }
    std::set<std::string> names;
    const auto* year = index.jahrDaten;
    for (int g = 0; g < year->anzahl; ++g) {
      const auto* group = year->gruppen[g];
      for (int k = 0; k < group->anzahl; ++k) {
        names.insert(text(group->kennzahlen[k]->name, sizeof group->kennzahlen[k]->name));
      }
    }
    EXPECT_EQ(names, fieldIds);
  }
}

TEST(DataConsistency, FieldDataFormsAreTheFormDataForms) {
  const auto* fields = feldstamm::getFeldDaten();
  const auto* forms = feldstamm::getFormularDaten();
  std::set<std::pair<int, unsigned>> fromForms;
  for (int i = 0; i < forms->anzahl; ++i) {
    fromForms.insert({forms->formulare[i].jahr, forms->formulare[i].sortId});
  }
  std::set<std::pair<int, unsigned>> fromFields;
  for (int j = 0; j < fields->anzahlJahre; ++j) {
    const auto& year = fields->jahre[j];
    for (int i = 0; i < year.anzahlFelder; ++i) {
      fromFields.insert({year.jahr, year.felder[i]->sortId});
    }
  }
  EXPECT_EQ(fromFields, fromForms);
}

}  // namespace
