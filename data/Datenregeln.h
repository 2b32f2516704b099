#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "data/Anzahlen.h"
#include "data/FeldDaten.h"
#include "data/FeldListe.h"
#include "data/Jahre.h"
#include "data/KennzahlDaten.h"
#include "data/Vordrucke.h"
#include "data/Vordruckkennungen.h"

// The rules of the built-in data. A broken rule is named in one line: the
// file and the line of the row, form or count (where the build has read the
// lines), the row (the field id, with its years where the field has several
// rows), the column, the value, the rule or limit, and what to write
// instead. The build runs them before it compiles the data and prints every
// broken rule at once; the data's own compile-time guards use the same rules.
namespace feldstamm::daten {

// The data to check: its years, its rows and the counts they must come to.
struct Datenstand {
  std::int32_t erstesJahr;
  std::int32_t letztesJahr;
  std::span<const Zeile> zeilen;
  std::span<const KennzahlAnzahl> kennzahlSaetze;
  std::span<const FeldAnzahl> feldEintraege;
  std::int32_t kennzahlPool;
  std::int32_t feldSaetzeUst1a;
  std::int32_t feldSaetzeUst1h;
  std::int32_t feldEintraegeAllerJahre;
  std::int32_t formulare;
  // The forms and the identities they must have.
  std::span<const Vordruck> vordrucke;
  std::span<const Vordruck> vordruckKennungen;
  // The line of each row of the field list and of each form, as the build
  // reads them from the files; empty where they are not known (the
  // compile-time guards), and the messages then name the file alone.
  std::span<const std::int32_t> zeilenNummern = {};
  std::span<const std::int32_t> vordruckZeilen = {};
  // The line of each count of kennzahlSaetze and of feldEintraege.
  std::span<const std::int32_t> kennzahlSaetzeZeilen = {};
  std::span<const std::int32_t> feldEintraegeZeilen = {};
};

constexpr Datenstand eingebauterDatenstand() {
  return {erstesJahr,
          letztesJahr,
          zeilen,
          erwarteteKennzahlSaetze,
          erwarteteFeldEintraege,
          erwarteteKennzahlPool,
          erwarteteFeldSaetzeUst1a,
          erwarteteFeldSaetzeUst1h,
          erwarteteFeldEintraegeAllerJahre,
          erwarteteFormulare,
          vordrucke,
          erwarteteVordrucke};
}

// --- the kinds of field ---

constexpr bool istZiffer(char c) { return c >= '0' && c <= '9'; }
constexpr bool istGrossbuchstabe(char c) { return c >= 'A' && c <= 'Z'; }

// A Kennzahl field has a name of two digits.
constexpr bool istKennzahlFeld(std::string_view name) {
  return name.size() == 2 && istZiffer(name[0]) && istZiffer(name[1]);
}

// A header field has a name of capitals, digits and underscores that starts
// with a capital, as in "SATZ_4_LFNR".
constexpr bool istKopfFeld(std::string_view name) {
  if (name.empty() || !istGrossbuchstabe(name.front())) {
    return false;
  }
  for (const char c : name) {
    if (!istGrossbuchstabe(c) && !istZiffer(c) && c != '_') {
      return false;
    }
  }
  return true;
}

constexpr bool istDezimal(std::string_view text) {
  for (const char c : text) {
    if (!istZiffer(c)) {
      return false;
    }
  }
  return true;
}

// The Kennzahl of a Kennzahl field: its name without a leading zero.
constexpr std::string_view kennzahlVon(std::string_view name) { return name.front() == '0' ? name.substr(1) : name; }

// The format codes, and those that keep leading zeros.
inline constexpr std::string_view formate = "CNPOJU%";
constexpr bool behaeltNullen(char format) { return format == 'C' || format == 'O'; }

constexpr bool listet(const Zeile& z, std::int32_t jahr) { return z.vonJahr <= jahr && jahr <= z.bisJahr; }

// The characters a text may have in its field, the terminating NUL aside.
template <std::size_t N>
constexpr std::size_t platzIn(const char (&)[N]) {
  return N - 1;
}
inline constexpr std::size_t platzKennung = platzIn(t_feld{}.Feldkennung) < platzIn(t_kennzahl{}.name)
                                                ? platzIn(t_feld{}.Feldkennung)
                                                : platzIn(t_kennzahl{}.name);
inline constexpr std::size_t platzSachbereich = platzIn(t_kennzahl{}.sachbereich);
inline constexpr std::size_t platzKennzahl = platzIn(t_kennzahl{}.kennzahl);
inline constexpr std::size_t platzMaxLaenge = platzIn(t_kennzahl{}.maxLaenge);

// --- the pieces of a message ---

// A piece of a message: its own words, a value from the data (written
// escaped: in double quotes, in single quotes for a code, or bare for a
// field id), a number, a range of years, or the row a message is about.
struct Teil {
  enum class Art { text, wert, zeichen, kennung, zahl, jahre, zeile, ort, stelle };
  Art art = Art::text;
  std::string_view text;
  std::int64_t zahl = 0;
  std::int64_t bis = 0;
  const Zeile* zeile = nullptr;
  bool mitJahren = false;

  constexpr Teil(const char* worte) : text(worte) {}
  constexpr Teil(std::int32_t n) : art(Art::zahl), zahl(n) {}
  constexpr Teil(std::int64_t n) : art(Art::zahl), zahl(n) {}
  constexpr Teil(std::size_t n) : art(Art::zahl), zahl(static_cast<std::int64_t>(n)) {}

  static constexpr Teil wert(std::string_view v, Art art = Art::wert) {
    Teil t("");
    t.art = art;
    t.text = v;
    return t;
  }
  static constexpr Teil jahre(std::int32_t von, std::int32_t bis) {
    Teil t(von);
    t.art = Art::jahre;
    t.bis = bis;
    return t;
  }
  // Where a message points: "data/FeldListe.h:48: ", or the file alone
  // where its lines are not known.
  static constexpr Teil ort(const char* datei, std::span<const std::int32_t> zeilen, std::size_t i) {
    Teil t(datei);
    t.art = Art::ort;
    t.zahl = i < zeilen.size() ? zeilen[i] : 0;
    return t;
  }
  // Another row a message names: "line 48", or "row N" where the lines are
  // not known (`bis` 1 for a line, 0 for a row).
  static constexpr Teil stelle(std::span<const std::int32_t> zeilen, std::size_t i) {
    Teil t(i < zeilen.size() ? zeilen[i] : static_cast<std::int64_t>(i + 1));
    t.art = Art::stelle;
    t.bis = i < zeilen.size() ? 1 : 0;
    return t;
  }
  // "field 09", with " (2002-2010)" where `mitJahren`; "row N" for a row
  // without a field id.
  static constexpr Teil feld(const Zeile& z, std::size_t nummer, bool mitJahren) {
    Teil t(nummer);
    t.art = Art::zeile;
    t.zeile = &z;
    t.mitJahren = mitJahren;
    return t;
  }
};

using Meldung = std::initializer_list<Teil>;

inline constexpr const char* feldListe = "data/FeldListe.h";
inline constexpr const char* vordruckDatei = "data/Vordrucke.h";
inline constexpr const char* anzahlen = "data/Anzahlen.h: ";
inline constexpr const char* anzahlenDatei = "data/Anzahlen.h";

// --- the rules of the rows ---

// Whether another row has the same field id (the rows of one field id stand
// together).
constexpr bool hatMehrereZeilen(std::span<const Zeile> zeilen, std::size_t i) {
  return (i > 0 && zeilen[i - 1].name == zeilen[i].name) ||
         (i + 1 < zeilen.size() && zeilen[i + 1].name == zeilen[i].name);
}

constexpr bool gleicheSpalten(const Zeile& a, const Zeile& b) {
  return a.sachbereich == b.sachbereich && a.kennzahl == b.kennzahl && a.format == b.format &&
         a.hatFuehrende0 == b.hatFuehrende0 && a.maxLaenge == b.maxLaenge && a.vordrucke == b.vordrucke;
}

// The lines the build has read, where there is one for each row; none
// otherwise (a message about the lines says why).
constexpr std::span<const std::int32_t> bekannteZeilen(std::span<const std::int32_t> zeilen, std::size_t anzahl) {
  return zeilen.size() == anzahl ? zeilen : std::span<const std::int32_t>{};
}

template <typename Melde>
constexpr void pruefeJahreDerZeile(const Datenstand& d, const Teil& ort, const Teil& feld, const Zeile& z,
                                   Melde& melde) {
  const Teil erlaubt = Teil::jahre(d.erstesJahr, d.letztesJahr);
  for (const auto& [spalte, jahr] :
       {std::pair<const char*, std::int32_t>{"vonJahr ", z.vonJahr}, {"bisJahr ", z.bisJahr}}) {
    if (jahr < d.erstesJahr) {
      melde({ort, feld, ": ", spalte, jahr, " is before erstesJahr ", d.erstesJahr,
             " of data/Jahre.h; write a year of ", erlaubt, " (erstesJahr for the first)"});
    } else if (jahr > d.letztesJahr) {
      melde({ort, feld, ": ", spalte, jahr, " is after letztesJahr ", d.letztesJahr,
             " of data/Jahre.h; write a year of ", erlaubt, " (letztesJahr for the last)"});
    }
  }
  if (z.vonJahr > z.bisJahr) {
    melde({ort, feld, ": vonJahr ", z.vonJahr, " is after bisJahr ", z.bisJahr,
           ", so the row lists no year; write its first year as vonJahr and its last as bisJahr"});
  }
}

template <typename Melde>
constexpr void pruefeSpalten(const Teil& ort, const Teil& feld, const Zeile& z, Melde& melde) {
  const auto passt = [&](const char* spalte, std::string_view text, std::size_t platz) {
    if (text.size() > platz) {
      melde({ort, feld, ": ", spalte, Teil::wert(text), " does not fit the ", platz,
             " characters of its record; write at most ", platz, " characters"});
    }
  };
  passt("sachbereich ", z.sachbereich, platzSachbereich);
  passt("kennzahl ", z.kennzahl, platzKennzahl);
  passt("maxLaenge ", z.maxLaenge, platzMaxLaenge);

  if (istKennzahlFeld(z.name)) {
    if (z.sachbereich != "1") {
      melde({ort, feld, ": sachbereich ", Teil::wert(z.sachbereich),
             " is not \"1\", the Sachbereich of every Kennzahl field; write \"1\""});
    }
    const std::string_view kennzahl = kennzahlVon(z.name);
    if (z.kennzahl != kennzahl) {
      melde({ort, feld, ": kennzahl ", Teil::wert(z.kennzahl), " is not ", Teil::wert(kennzahl),
             ", the field id without a leading zero; write ", Teil::wert(kennzahl)});
    }
  } else {
    if (!z.sachbereich.empty()) {
      melde({ort, feld, ": sachbereich ", Teil::wert(z.sachbereich),
             " is not empty, as it is for every header field; write \"\""});
    }
    if (!z.kennzahl.empty()) {
      melde({ort, feld, ": kennzahl ", Teil::wert(z.kennzahl),
             " is not empty, as it is for every header field; write \"\""});
    }
  }

  const std::string_view format(&z.format, 1);
  if (formate.find(z.format) == std::string_view::npos) {
    melde({ort, feld, ": format ", Teil::wert(format, Teil::Art::zeichen),
           " is none of the codes C, N, P, O, J, U, %; write one of them"});
  } else if (z.hatFuehrende0 != (behaeltNullen(z.format) ? 1 : 0)) {
    melde({ort, feld, ": hatFuehrende0 ", z.hatFuehrende0, " does not go with format ",
           Teil::wert(format, Teil::Art::zeichen),
           ": the formats C and O keep leading zeros (1), the others do not (0); write ",
           behaeltNullen(z.format) ? 1 : 0});
  }
  if (!istDezimal(z.maxLaenge)) {
    melde({ort, feld, ": maxLaenge ", Teil::wert(z.maxLaenge),
           " is not a decimal number; write digits only, or \"\" for none"});
  }
}

// A header field is part of every year's data record: it is on both forms
// of every year.
template <typename Melde>
constexpr void pruefeKopfFeld(const Datenstand& d, std::span<const std::int32_t> linien, std::size_t erste,
                              std::size_t ende, Melde& melde) {
  const Zeile& z = d.zeilen[erste];
  const Teil feld = Teil::feld(z, erste + 1, false);
  const Teil alleJahre = Teil::jahre(d.erstesJahr, d.letztesJahr);
  for (std::size_t i = erste; i < ende; ++i) {
    if (d.zeilen[i].vordrucke != Auf::beiden) {
      melde({Teil::ort(feldListe, linien, i), Teil::feld(d.zeilen[i], i + 1, ende - erste > 1),
             ": a header field is on both forms, but the row has it on one only; write Auf::beiden"});
    }
  }
  for (std::int32_t jahr = d.erstesJahr; jahr <= d.letztesJahr; ++jahr) {
    bool gelistet = false;
    for (std::size_t i = erste; i < ende; ++i) {
      gelistet = gelistet || listet(d.zeilen[i], jahr);
    }
    if (!gelistet) {
      melde({Teil::ort(feldListe, linien, erste), feld, ": a header field is on the forms of every year, ", alleJahre,
             ", but its rows leave out ", jahr, "; let them run from erstesJahr to letztesJahr"});
      return;
    }
  }
}

// Whether a field id is of one of the two kinds; a row whose id is not has
// its message already, and its place in the order says nothing.
constexpr bool istFeldkennung(std::string_view name) { return istKennzahlFeld(name) || istKopfFeld(name); }

// Two neighbouring rows: in byte order of the field id, and the rows of one
// field id in the order of their years, without a year twice, and differing
// in more than their years where one continues the other.
template <typename Melde>
constexpr void pruefeNachbarn(std::span<const Zeile> zeilen, std::span<const std::int32_t> linien, std::size_t i,
                              Melde& melde) {
  const Zeile& a = zeilen[i - 1];
  const Zeile& b = zeilen[i];
  const Teil ort = Teil::ort(feldListe, linien, i);
  if (!istFeldkennung(a.name) || !istFeldkennung(b.name)) {
    return;
  }
  if (b.name < a.name) {
    constexpr const char* ordnung =
        ", but the rows go in byte order of the field id (digits before capitals, an id before the longer ids it "
        "begins); move it before ";
    melde({ort, Teil::feld(b, i + 1, false), " stands after ", Teil::feld(a, i, false), ordnung,
           Teil::wert(a.name, Teil::Art::kennung)});
    return;
  }
  if (b.name != a.name || a.vonJahr > a.bisJahr || b.vonJahr > b.bisJahr) {
    return;
  }
  const Teil feld = Teil::feld(b, i + 1, false);
  if (a.vonJahr <= b.bisJahr && b.vonJahr <= a.bisJahr) {
    const std::int32_t von = a.vonJahr > b.vonJahr ? a.vonJahr : b.vonJahr;
    const std::int32_t bis = a.bisJahr < b.bisJahr ? a.bisJahr : b.bisJahr;
    constexpr const char* eineZeileJeJahr =
        "; keep one row for each year: where a field's columns change, its row ends the year before and its next "
        "row starts in that year";
    melde({ort, feld, " is listed twice for ", Teil::jahre(von, bis), ": by this row, for ",
           Teil::jahre(b.vonJahr, b.bisJahr), ", and by the row at ", Teil::stelle(linien, i - 1), ", for ",
           Teil::jahre(a.vonJahr, a.bisJahr), eineZeileJeJahr});
  } else if (b.bisJahr < a.vonJahr) {
    melde({ort, feld, ": the row for ", Teil::jahre(b.vonJahr, b.bisJahr), " stands after the row at ",
           Teil::stelle(linien, i - 1), " for ", Teil::jahre(a.vonJahr, a.bisJahr),
           "; put the rows of a field in the order of their years"});
  } else if (b.vonJahr == a.bisJahr + 1 && gleicheSpalten(a, b)) {
    melde({ort, feld, ": the rows for ", Teil::jahre(a.vonJahr, a.bisJahr), " (at ", Teil::stelle(linien, i - 1),
           ") and ", Teil::jahre(b.vonJahr, b.bisJahr), " differ in their years only; join them into one row for ",
           Teil::jahre(a.vonJahr, b.bisJahr)});
  }
}

template <typename Melde>
constexpr void pruefeZeilen(const Datenstand& d, Melde& melde) {
  const std::span<const Zeile> zeilen = d.zeilen;
  const std::span<const std::int32_t> linien = bekannteZeilen(d.zeilenNummern, zeilen.size());
  if (!d.zeilenNummern.empty() && linien.empty()) {
    melde({feldListe, ": the build finds ", d.zeilenNummern.size(),
           " lines that begin a row with {\"NAME\", in zeilen[], but the list has ", zeilen.size(),
           " rows; write each row on a line of its own, beginning with {\"NAME\","});
  }
  for (std::size_t i = 0; i < zeilen.size(); ++i) {
    const Zeile& z = zeilen[i];
    const Teil ort = Teil::ort(feldListe, linien, i);
    const Teil feld = Teil::feld(z, i + 1, hatMehrereZeilen(zeilen, i));
    pruefeJahreDerZeile(d, ort, feld, z, melde);
    if (z.name.empty()) {
      melde({ort, feld, ": the field id is empty; give the row its field id"});
      continue;
    }
    if (z.name.size() > platzKennung) {
      melde({ort, feld, ": the field id has ", z.name.size(), " characters, its records hold at most ", platzKennung,
             "; shorten it"});
    }
    if (!istFeldkennung(z.name)) {
      melde({ort, feld,
             ": the field id is neither two digits (a Kennzahl field, as 09) nor capitals, digits and '_' from a "
             "capital on (a header field, as BERATER_ORT); write it so"});
      continue;
    }
    pruefeSpalten(ort, feld, z, melde);
  }
  for (std::size_t i = 1; i < zeilen.size(); ++i) {
    pruefeNachbarn(zeilen, linien, i, melde);
  }
  for (std::size_t erste = 0; erste < zeilen.size();) {
    std::size_t ende = erste + 1;
    while (ende < zeilen.size() && zeilen[ende].name == zeilen[erste].name) {
      ++ende;
    }
    if (istKopfFeld(zeilen[erste].name)) {
      pruefeKopfFeld(d, linien, erste, ende, melde);
    }
    erste = ende;
  }
}

// --- the forms ---

// Each form of data/Vordrucke.h has the identity that
// data/Vordruckkennungen.h fixes for it, in the same order.
template <typename Melde>
constexpr void pruefeVordrucke(const Datenstand& d, Melde& melde) {
  const std::span<const std::int32_t> linien = bekannteZeilen(d.vordruckZeilen, d.vordrucke.size());
  if (!d.vordruckZeilen.empty() && linien.empty()) {
    melde({vordruckDatei, ": the build finds ", d.vordruckZeilen.size(),
           " lines that define a form (inline constexpr Vordruck NAME{...};), but vordrucke lists ", d.vordrucke.size(),
           "; define each form on a line of its own and list each once"});
  }
  if (d.vordrucke.size() != d.vordruckKennungen.size()) {
    melde({vordruckDatei, ": forms: ", d.vordrucke.size(), " in vordrucke, ", d.vordruckKennungen.size(),
           " fixed by data/Vordruckkennungen.h; list the forms it fixes, in its order"});
  }
  const std::size_t anzahl =
      d.vordrucke.size() < d.vordruckKennungen.size() ? d.vordrucke.size() : d.vordruckKennungen.size();
  for (std::size_t i = 0; i < anzahl; ++i) {
    const Vordruck& v = d.vordrucke[i];
    const Vordruck& soll = d.vordruckKennungen[i];
    const Teil ort = Teil::ort(vordruckDatei, linien, i);
    const Teil form = Teil::wert(soll.name, Teil::Art::kennung);
    constexpr const char* fixiert = " that data/Vordruckkennungen.h fixes; write ";
    if (v.name != soll.name) {
      melde({ort, "form ", form, ": name ", Teil::wert(v.name), " is not the ", Teil::wert(soll.name), fixiert,
             Teil::wert(soll.name)});
    }
    for (const auto& [spalte, ist, sollWert] :
         {std::tuple<const char*, std::int64_t, std::int64_t>{"unterfallArt ", v.unterfallArt, soll.unterfallArt},
          {"sortId ", v.sortId, soll.sortId},
          {"wert1 ", v.wert1, soll.wert1},
          {"wert2 ", v.wert2, soll.wert2}}) {
      if (ist != sollWert) {
        melde({ort, "form ", form, ": ", spalte, ist, " is not the ", sollWert, fixiert, sollWert});
      }
    }
  }
}

// --- the counts ---

// The rows that list the year: the year's Kennzahl records.
constexpr std::int32_t eintraegeIm(std::span<const Zeile> zeilen, std::int32_t jahr) {
  std::int32_t anzahl = 0;
  for (const Zeile& z : zeilen) {
    anzahl += listet(z, jahr) ? 1 : 0;
  }
  return anzahl;
}

// The rows that list the year and are on the form: the entries of the
// form's field list of the year.
constexpr std::int32_t eintraegeIm(std::span<const Zeile> zeilen, std::int32_t jahr, const Vordruck& vordruck) {
  std::int32_t anzahl = 0;
  for (const Zeile& z : zeilen) {
    anzahl += listet(z, jahr) && aufVordruck(z, vordruck) ? 1 : 0;
  }
  return anzahl;
}

// Whether the row is the first of its field id on the form: the rows of one
// field id stand together, and the field id has one record on each form that
// carries it, from the first of its rows there on.
constexpr bool ersteAufVordruck(std::span<const Zeile> zeilen, std::size_t i, const Vordruck& vordruck) {
  if (!aufVordruck(zeilen[i], vordruck)) {
    return false;
  }
  for (std::size_t k = i; k > 0 && zeilen[k - 1].name == zeilen[i].name; --k) {
    if (aufVordruck(zeilen[k - 1], vordruck)) {
      return false;
    }
  }
  return true;
}

// The field ids on the form: one field record each.
constexpr std::int32_t feldSaetzeAuf(std::span<const Zeile> zeilen, const Vordruck& vordruck) {
  std::int32_t anzahl = 0;
  for (std::size_t i = 0; i < zeilen.size(); ++i) {
    anzahl += ersteAufVordruck(zeilen, i, vordruck) ? 1 : 0;
  }
  return anzahl;
}

template <typename Melde>
constexpr void pruefeGesamt(const char* was, std::int64_t gefunden, const char* name, std::int32_t erwartet,
                            Melde& melde) {
  if (gefunden != erwartet) {
    melde({anzahlen, gefunden, was, ", ", name, " says ", erwartet, "; if the rows are right, set it to ", gefunden});
  }
}

template <typename Melde>
constexpr void pruefeAnzahlen(const Datenstand& d, Melde& melde) {
  const Teil alleJahre = Teil::jahre(d.erstesJahr, d.letztesJahr);
  const std::span<const std::int32_t> kennzahlZeilen = bekannteZeilen(d.kennzahlSaetzeZeilen, d.kennzahlSaetze.size());
  const std::span<const std::int32_t> feldZeilen = bekannteZeilen(d.feldEintraegeZeilen, d.feldEintraege.size());
  std::int64_t alleEintraege = 0;
  for (std::int32_t jahr = d.erstesJahr; jahr <= d.letztesJahr; ++jahr) {
    const std::int32_t saetze = eintraegeIm(d.zeilen, jahr);
    const std::int32_t ust1aIm = eintraegeIm(d.zeilen, jahr, ust1a);
    const std::int32_t ust1hIm = eintraegeIm(d.zeilen, jahr, ust1h);
    alleEintraege += ust1aIm + ust1hIm;

    std::size_t kennzahl = 0;
    std::size_t kennzahlGefunden = 0;
    for (std::size_t i = 0; i < d.kennzahlSaetze.size(); ++i) {
      if (d.kennzahlSaetze[i].jahr == jahr) {
        kennzahl = i;
        ++kennzahlGefunden;
      }
    }
    const Teil kennzahlOrt = Teil::ort(anzahlenDatei, kennzahlZeilen, kennzahl);
    if (kennzahlGefunden == 0) {
      melde({anzahlen, "erwarteteKennzahlSaetze has no count for ", jahr, ", whose Kennzahl list has ", saetze,
             " records; add {", jahr, ", ", saetze, "}"});
    } else if (kennzahlGefunden > 1) {
      melde({kennzahlOrt, "erwarteteKennzahlSaetze has ", kennzahlGefunden, " counts for ", jahr, "; keep one: {", jahr,
             ", ", saetze, "}"});
    } else if (d.kennzahlSaetze[kennzahl].saetze != saetze) {
      melde({kennzahlOrt, "year ", jahr, ": ", saetze, " Kennzahl records, erwarteteKennzahlSaetze says ",
             d.kennzahlSaetze[kennzahl].saetze, "; if the rows are right, write {", jahr, ", ", saetze, "}"});
    }

    std::size_t feld = 0;
    std::size_t feldGefunden = 0;
    for (std::size_t i = 0; i < d.feldEintraege.size(); ++i) {
      if (d.feldEintraege[i].jahr == jahr) {
        feld = i;
        ++feldGefunden;
      }
    }
    const Teil feldOrt = Teil::ort(anzahlenDatei, feldZeilen, feld);
    if (feldGefunden == 0) {
      melde({anzahlen, "erwarteteFeldEintraege has no counts for ", jahr, ", whose field lists have ", ust1aIm,
             " USt1A and ", ust1hIm, " USt1H entries; add {", jahr, ", ", ust1aIm, ", ", ust1hIm, "}"});
    } else if (feldGefunden > 1) {
      melde({feldOrt, "erwarteteFeldEintraege has ", feldGefunden, " counts for ", jahr, "; keep one: {", jahr, ", ",
             ust1aIm, ", ", ust1hIm, "}"});
    } else if (d.feldEintraege[feld].ust1a != ust1aIm || d.feldEintraege[feld].ust1h != ust1hIm) {
      melde({feldOrt, "year ", jahr, ": ", ust1aIm, " USt1A and ", ust1hIm,
             " USt1H field entries, erwarteteFeldEintraege says ", d.feldEintraege[feld].ust1a, " and ",
             d.feldEintraege[feld].ust1h, "; if the rows are right, write {", jahr, ", ", ust1aIm, ", ", ust1hIm, "}"});
    }
  }
  for (std::size_t i = 0; i < d.kennzahlSaetze.size(); ++i) {
    const KennzahlAnzahl& k = d.kennzahlSaetze[i];
    if (k.jahr < d.erstesJahr || k.jahr > d.letztesJahr) {
      melde({Teil::ort(anzahlenDatei, kennzahlZeilen, i), "erwarteteKennzahlSaetze has a count for ", k.jahr,
             ", which is not a year of data/Jahre.h (", alleJahre, "); remove it"});
    }
  }
  for (std::size_t i = 0; i < d.feldEintraege.size(); ++i) {
    const FeldAnzahl& f = d.feldEintraege[i];
    if (f.jahr < d.erstesJahr || f.jahr > d.letztesJahr) {
      melde({Teil::ort(anzahlenDatei, feldZeilen, i), "erwarteteFeldEintraege has counts for ", f.jahr,
             ", which is not a year of data/Jahre.h (", alleJahre, "); remove them"});
    }
  }

  pruefeGesamt(" Kennzahl records in all (one for each row of data/FeldListe.h)",
               static_cast<std::int64_t>(d.zeilen.size()), "erwarteteKennzahlPool", d.kennzahlPool, melde);
  pruefeGesamt(" USt1A field records (one for each field id on the form)", feldSaetzeAuf(d.zeilen, ust1a),
               "erwarteteFeldSaetzeUst1a", d.feldSaetzeUst1a, melde);
  pruefeGesamt(" USt1H field records (one for each field id on the form)", feldSaetzeAuf(d.zeilen, ust1h),
               "erwarteteFeldSaetzeUst1h", d.feldSaetzeUst1h, melde);
  pruefeGesamt(" field entries of all years", alleEintraege, "erwarteteFeldEintraegeAllerJahre",
               d.feldEintraegeAllerJahre, melde);
  const std::int64_t jahre = d.letztesJahr - d.erstesJahr + 1;
  const std::int64_t formulare = jahre * static_cast<std::int64_t>(std::size(vordrucke));
  if (formulare != d.formulare) {
    melde({anzahlen, formulare, " forms (", std::size(vordrucke), " in each of the ", jahre, " years ", alleJahre,
           "), erwarteteFormulare says ", d.formulare, "; if the years are right, set it to ", formulare});
  }
}

// Every rule: those of the forms and the rows, and, once they keep theirs,
// the counts, which a broken row would only throw off.
template <typename Melde>
constexpr void pruefe(const Datenstand& d, Melde& melde) {
  std::size_t gemeldet = 0;
  const auto zaehlend = [&](Meldung meldung) {
    ++gemeldet;
    melde(meldung);
  };
  pruefeVordrucke(d, zaehlend);
  pruefeZeilen(d, zaehlend);
  if (gemeldet == 0) {
    pruefeAnzahlen(d, melde);
  }
}

// Whether the data keeps every rule; for the compile-time guards.
constexpr bool regelnGelten(const Datenstand& d) {
  std::size_t gemeldet = 0;
  const auto zaehle = [&](Meldung) { ++gemeldet; };
  pruefe(d, zaehle);
  return gemeldet == 0;
}

// --- the messages as text ---

// A value from the data as it may be shown: printable ASCII as it is, a
// backslash and the quote that encloses it escaped, any other byte as \xNN.
inline void schreibeWert(std::string& ziel, std::string_view wert, char anfuehrung) {
  constexpr const char* hex = "0123456789ABCDEF";
  for (const char c : wert) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\\' || (anfuehrung != '\0' && c == anfuehrung)) {
      ziel += '\\';
      ziel += c;
    } else if (byte < 0x20 || byte > 0x7E) {
      ziel += "\\x";
      ziel += hex[byte >> 4];
      ziel += hex[byte & 0xF];
    } else {
      ziel += c;
    }
  }
}

inline void schreibeJahre(std::string& ziel, std::int64_t von, std::int64_t bis) {
  ziel += std::to_string(von);
  if (bis != von) {
    ziel += '-';
    ziel += std::to_string(bis);
  }
}

inline std::string meldungstext(Meldung meldung) {
  std::string text;
  for (const Teil& t : meldung) {
    switch (t.art) {
      case Teil::Art::text: text += t.text; break;
      case Teil::Art::zahl: text += std::to_string(t.zahl); break;
      case Teil::Art::jahre: schreibeJahre(text, t.zahl, t.bis); break;
      case Teil::Art::kennung: schreibeWert(text, t.text, '\0'); break;
      case Teil::Art::wert:
        text += '"';
        schreibeWert(text, t.text, '"');
        text += '"';
        break;
      case Teil::Art::zeichen:
        text += '\'';
        schreibeWert(text, t.text, '\'');
        text += '\'';
        break;
      case Teil::Art::ort:
        text += t.text;
        if (t.zahl > 0) {
          text += ':' + std::to_string(t.zahl);
        }
        text += ": ";
        break;
      case Teil::Art::stelle: text += (t.bis != 0 ? "line " : "row ") + std::to_string(t.zahl); break;
      case Teil::Art::zeile:
        if (t.zeile->name.empty()) {
          text += "row " + std::to_string(t.zahl);
          break;
        }
        text += "field ";
        schreibeWert(text, t.zeile->name, '\0');
        if (t.mitJahren) {
          text += " (";
          schreibeJahre(text, t.zeile->vonJahr, t.zeile->bisJahr);
          text += ')';
        }
        break;
    }
  }
  return text;
}

// Every broken rule of the data, one line each, in the order of the rules.
inline std::vector<std::string> datenFehler(const Datenstand& d) {
  std::vector<std::string> meldungen;
  const auto sammle = [&](Meldung meldung) { meldungen.push_back(meldungstext(meldung)); };
  pruefe(d, sammle);
  return meldungen;
}

}  // namespace feldstamm::daten
