// feldstamm_data_check: the build runs it before it compiles the built-in
// data. It checks the rows of data/FeldListe.h and the counts of
// data/Anzahlen.h against the rules of data/Datenregeln.h, and the forms of
// data/Vordrucke.h against data/Vordruckkennungen.h, and prints every broken
// rule as one line that names the file and line, the row, the column, the
// value, the limit and the fix; with any, it fails, and the build stops before the
// compiler would give its own, less telling, messages.
#include <cstdio>
#include <string>
#include <vector>

#include "data/Datenregeln.h"
#include "tools/data_check/DataLines.h"

int main() {
  feldstamm::daten::Datenstand data = feldstamm::daten::eingebauterDatenstand();
  data.zeilenNummern = feldstamm::data_check::fieldListLines;
  data.vordruckZeilen = feldstamm::data_check::formLines;
  data.kennzahlSaetzeZeilen = feldstamm::data_check::kennzahlCountLines;
  data.feldEintraegeZeilen = feldstamm::data_check::fieldCountLines;
  const std::vector<std::string> messages = feldstamm::daten::datenFehler(data);
  std::string text;
  for (const std::string& message : messages) {
    text += message + "\n";
  }
  if (!messages.empty()) {
    text += "feldstamm_data_check: the built-in data breaks " + std::to_string(messages.size()) +
            (messages.size() == 1 ? " rule" : " rules") + "; the data is not compiled\n";
  }
  const bool written = std::fputs(text.c_str(), stderr) >= 0 && std::fflush(stderr) == 0;
  return messages.empty() && written ? 0 : 1;
}
