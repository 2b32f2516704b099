/*
 * Hands out field ids in batches from two places, the command line and standard input. The
 * constructor converts the command line's ids to Windows-1252 at once and keeps a marker for each
 * "-"; naechste walks that list and, at a marker, takes lines from leseZeile until the input ends.
 * The position in the list, the line number and the two input flags live in the object, so a call
 * goes on where the last one stopped.
 */
#include "tools/feldinfo_cli/Feldquelle.h"

#include <istream>
#include <streambuf>
#include <system_error>

#include "tools/kommandozeile/Zeichensatz.h"

namespace feldstamm::cli {
namespace {

FeldAngabe angabe(const std::string& text, const std::string& herkunft) {
  try {
    return {text, utf8ZuCp1252(text)};
  } catch (const Konvertierungsfehler& fehler) {
    throw Bedienfehler(herkunft + ": " + fehler.what());
  }
}

}  // namespace

Feldquelle::Feldquelle(const std::vector<std::string>& argumente, std::istream& eingabe) : eingabe(eingabe) {
  std::size_t nummer = 0;
  for (const std::string& argument : argumente) {
    // Counts a "-" too: in "A - B" a fault in B is reported as FELD 3.
    ++nummer;
    this->argumente.push_back(argument == "-" ? FeldAngabe{"-", ""}
                                              : angabe(argument, "FELD " + std::to_string(nummer)));
  }
}

bool Feldquelle::leseZeile(std::string& zeile) {
  zeile.clear();
  std::streambuf* puffer = eingabe.rdbuf();
  if (puffer == nullptr) {
    throw Bedienfehler("cannot read standard input: it has no buffer");
  }
  try {
    for (;;) {
      // Taken from the buffer itself: the stream's own read functions would catch an exception of
      // the buffer and only set badbit.
      const auto zeichen = puffer->sbumpc();
      if (std::streambuf::traits_type::eq_int_type(zeichen, std::streambuf::traits_type::eof())) {
        return !zeile.empty();
      }
      if (zeichen == '\n') {
        return true;
      }
      if (zeile.size() == laengsteEingabezeile) {
        throw Bedienfehler("standard input line " + std::to_string(zeilennummer + 1) + " is longer than " +
                           std::to_string(laengsteEingabezeile) + " bytes; a field id is a few characters");
      }
      zeile.push_back(std::streambuf::traits_type::to_char_type(zeichen));
    }
  } catch (const std::system_error& fehler) {
    throw Bedienfehler(std::string("cannot read standard input: ") + fehler.what());
  }
}

std::vector<FeldAngabe> Feldquelle::naechste(std::size_t hoechstens, std::size_t hoechstensBytes) {
  std::vector<FeldAngabe> felder;
  std::size_t bytes = 0;
  std::string zeile;
  // The byte limit is tested before an id is added: with a limit of 10 and ids of 6 bytes, two are
  // returned. hoechstens must be at least 1, or the empty result reads as the end.
  while (felder.size() < hoechstens && (felder.empty() || bytes < hoechstensBytes)) {
    if (inEingabe) {
      if (!leseZeile(zeile)) {
        inEingabe = false;
        eingabeGelesen = true;
        continue;
      }
      ++zeilennummer;
      if (!zeile.empty() && zeile.back() == '\r') {
        zeile.pop_back();
      }
      if (!zeile.empty()) {
        bytes += zeile.size();
        felder.push_back(angabe(zeile, "standard input line " + std::to_string(zeilennummer)));
      }
      continue;
    }
    if (naechstesArgument == argumente.size()) {
      break;
    }
    FeldAngabe& argument = argumente[naechstesArgument++];
    if (argument.utf8 == "-" && argument.cp1252.empty()) {
      inEingabe = !eingabeGelesen;
      continue;
    }
    bytes += argument.utf8.size();
    felder.push_back(std::move(argument));
  }
  return felder;
}

}  // namespace feldstamm::cli
