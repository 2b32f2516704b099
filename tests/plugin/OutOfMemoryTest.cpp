// Exhausted memory at every allocation in turn: of the registration, of the
// service's first construction and of each operation, once and for good.
// At every point the call ends with bad_alloc or gives its right answer, the
// process goes on, the caller's object is as before when the call threw, and
// the next call is right. Leaks show in the sanitizer build's leak check.
#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <iostream>
#include <list>
#include <memory>
#include <new>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/Jahre.h"
#include "feldinfo/FeldInfoServiceErweiterungImpl.h"
#include "host/interface/KovaErweiterung.h"
#include "host/interface/PluginContract.h"
#include "host/loader/DynamicLibrary.h"
#include "tables/FeldTabelle.h"
#include "tests/support/FailingAllocation.h"
#include "tests/support/RecordingLogSink.h"

namespace {

using feldstamm::feldinfo::FeldInfoServiceErweiterungImpl;
using feldstamm::test::FailingAllocation;
using Mode = FailingAllocation::Mode;

// How a call ended: with its answer, or with the exception it let out.
struct Outcome {
  // The first enumerator is also the default, so an empty Outcome reads as a normal return;
  // outcomeOf relies on that for a null exception pointer.
  enum class Kind { antwort, badAlloc, logicError, other } kind = Kind::antwort;
  std::string text;  // the exception's what() when not an answer
};

// Classifies by rethrowing, since an exception_ptr can't be inspected otherwise. The order of the
// handlers matters: bad_alloc and logic_error both derive from std::exception, so the general
// handler has to come after them or it would take both.
Outcome outcomeOf(const std::exception_ptr& error) {
  if (!error) {
    return {};
  }
  try {
    std::rethrow_exception(error);
  } catch (const std::bad_alloc&) {
    return {Outcome::Kind::badAlloc, {}};
  } catch (const std::logic_error& e) {
    return {Outcome::Kind::logicError, e.what()};
  } catch (const std::exception& e) {
    return {Outcome::Kind::other, e.what()};
  } catch (...) {
    return {Outcome::Kind::other, "?"};
  }
}

// Besides messages, this text is what sweepEveryCase compares: two logic errors count as the same
// outcome only if their what() agrees too, while two bad_allocs are equal whatever they say.
std::string asText(const Outcome& ausgang) {
  switch (ausgang.kind) {
    case Outcome::Kind::antwort: return "Answer";
    case Outcome::Kind::badAlloc: return "bad_alloc";
    case Outcome::Kind::logicError: return "logic_error: " + ausgang.text;
    case Outcome::Kind::other: return "anderes: " + ausgang.text;
  }
  // Reached only if kind holds none of the enumerators; the switch has no default.
  return {};
}

// One sweep: runs `versuch` with the N-th allocation failing, for N from 0
// until a run passes without a failure, and hands each run's exception (or
// none) to `check` once memory is back. Returns the number of failure points.
long sweep(Mode mode, const std::function<void()>& versuch,
           const std::function<void(long, const std::exception_ptr&)>& check) {
  // There is no upper bound: the loop ends with the first run in which no allocation failed, or on
  // a fatal failure. If the attempt allocates three times, runs 0, 1 and 2 each hit a failure, run
  // 3 passes untouched, and 3 is returned.
  for (long allowed = 0;; ++allowed) {
    std::exception_ptr error;
    bool fired = false;
    {
      // The inner block limits the shortage to the attempt. It has to close before check runs,
      // because check allocates itself: it builds texts, repeats calls and creates fresh objects.
      const FailingAllocation allokation(allowed, mode);
      try {
        versuch();
      } catch (...) {
        // The pointer keeps the exception alive beyond this handler, so check can still examine it
        // after memory is back.
        error = std::current_exception();
      }
      // Has to be read while allokation still exists. It is kept apart from error because a call
      // may absorb a failed allocation and return normally; such a run still counts as a failure
      // point, and the sweep goes on.
      fired = allokation.fired();
    }
    // Also called for the last run, the one without a failure, so check sees an undisturbed answer
    // as well.
    check(allowed, error);
    if (!fired) {
      return allowed;
    }
    // An ASSERT inside check returns from that lambda only, so the sweep has to ask for itself
    // whether to stop. The number returned is then the run that broke off, not the full count of
    // failure points.
    if (::testing::Test::HasFatalFailure()) {
      return allowed;
    }
  }
}

const char* modeName(Mode mode) { return mode == Mode::once ? "once" : "ab dann"; }

// Puts the number of failure points on the console and into the test's recorded properties. The
// mode is part of the property's key.
void melde(const std::string& testCase, Mode mode, long punkte) {
  std::cout << "[ Fehlerstellen ] " << testCase << " (" << modeName(mode) << "): " << punkte << '\n';
  ::testing::Test::RecordProperty(testCase + " " + modeName(mode), static_cast<int>(punkte));
}

class OutOfMemory : public ::testing::TestWithParam<Mode> {};

// GoogleTest accepts only letters, digits and underscores in a parameter's test name, so modeName
// can't be used here: "ab dann" contains a space.
std::string modeParamName(const ::testing::TestParamInfo<Mode>& info) {
  return info.param == Mode::once ? "Once" : "FromThenOn";
}

// --- registration, through the loaded plug-in's entry point ---

std::string describe(const KovaPluginV1& plugin) {
  // One text for everything compared between two plug-ins: versions, the count per extension type,
  // and each extension with its periods. A single EXPECT_EQ on it covers all of this and shows the
  // difference.
  std::ostringstream out;
  out << plugin.getProduktVersion() << '|' << plugin.getFileVersion() << '|';
  for (const auto& [type, count] : plugin.listeErweiterungenTypen()) {
    out << "typ " << type << " x" << count << '|';
  }
  for (const auto& erweiterung : plugin.getErweiterungen()) {
    const auto* feldInfo = dynamic_cast<const KovaFeldInfoDatenServiceErweiterung*>(erweiterung.get());
    if (feldInfo == nullptr) {
      // An extension of another class still leaves a mark, so an unexpected one makes the
      // comparison fail instead of going unnoticed.
      out << "fremd|";
      continue;
    }
    out << feldInfo->getServiceFactoryName() << ':';
    for (const auto& [unterfallArt, periods] : feldInfo->getVeranlagungszeitraumUnterfallartMap()) {
      out << ' ' << unterfallArt.getText() << '=';
      for (const Veranlagungszeitraum& vz : periods) {
        out << vz.getJahr() << ',';
      }
    }
    out << '|';
  }
  return out.str();
}

// Takes a registration with enough memory as the pattern, then repeats it under the sweep. A run
// has to end either with an equal plug-in or with bad_alloc and no extension kept, after which a
// second attempt on the same object has to succeed.
TEST_P(OutOfMemory, Registrierung) {
  // Declared first and therefore destroyed last: muster and plugin hold extensions that come from
  // the library and have to be gone before it is unloaded.
  const DynamicLibrary library(FELDSTAMM_PLUGIN_PATH);
  const auto initialisiere = library.function<kova_plugin_initialize_fn>(kovaPluginInitializeName);
  ASSERT_NE(initialisiere, nullptr);
  KovaPluginV1 muster("feldstamm");
  ASSERT_TRUE(initialisiere(&muster));
  const std::string expected = describe(muster);
  ASSERT_EQ(muster.getErweiterungen().size(), 1u);

  // Lives outside the sweep so that check can look at the object a failed registration leaves
  // behind. It is optional because the constructor itself may run out of memory.
  std::optional<KovaPluginV1> plugin;
  bool result = false;
  const long punkte = sweep(
      GetParam(),
      [&] {
        // Built inside the attempt, so the allocations of the constructor are failure points too.
        plugin.emplace("feldstamm");
        result = false;
        result = initialisiere(&*plugin);
      },
      [&](long n, const std::exception_ptr& error) {
        // Each completed check resets plugin, so an empty one here means that emplace threw in
        // this run.
        if (!plugin) {
          // The plug-in object itself could not be built: nothing to check.
          EXPECT_EQ(outcomeOf(error).kind, Outcome::Kind::badAlloc) << n;
          return;
        }
        const Outcome ausgang = outcomeOf(error);
        // This branch also takes runs where an allocation failed but the call returned normally;
        // they have to deliver the complete result, not a reduced one.
        if (ausgang.kind == Outcome::Kind::antwort) {
          EXPECT_TRUE(result) << n;
          EXPECT_EQ(describe(*plugin), expected) << n;
        } else {
          ASSERT_EQ(ausgang.kind, Outcome::Kind::badAlloc) << n << ": " << asText(ausgang);
          // The versions may be set; the extension is not kept.
          EXPECT_TRUE(plugin->getErweiterungen().empty()) << n;
          EXPECT_TRUE(plugin->listeErweiterungenTypen().empty()) << n;
          // The host tries again on the same object.
          EXPECT_TRUE(initialisiere(&*plugin)) << n;
          // Equal text also rules out that the first attempt left something behind that now
          // appears twice.
          EXPECT_EQ(describe(*plugin), expected) << n;
        }
        plugin.reset();
      });
  melde("Registrierung", GetParam(), punkte);
}

// --- the service's first construction, linked ---

// The field index is the process's: emptied, the next service fills it as
// the first one of a freshly loaded plug-in does.
void forgetFieldIndex() { feldstamm::feldIndex.clear(); }

// Samples three lookups over both Unterfallarten and the years 2005 and 2010. The && chain stops
// at the first wrong answer, so info and form are read only after the call that fills them has
// succeeded.
bool answersRight(const FeldInfoServiceErweiterungImpl& service) {
  kova::data::KennzahlMetaInformation info;
  kova::common::Formular form;
  return service.getKennzahlMetaInformation(Unterfallart(57), Veranlagungszeitraum(2010, "YYYY"),
                                            FeldSchluessel("09", 0, 0), info) &&
         info.getKennzahl().str() == "09" &&
         service.getFormularFuerFeld(Unterfallart(58), Veranlagungszeitraum(2010, "YYYY"), "21", form) &&
         form.getName().str() == "USt1A" &&
         service.getFormulare(Unterfallart(57), Veranlagungszeitraum(2005, "YYYY")).size() == 1;
}

// Here the constructor is the attempt. After a bad_alloc a second construction has to work without
// the index being emptied again, so a partly filled index must not spoil the next service.
TEST_P(OutOfMemory, FirstConstructionOfTheService) {
  std::optional<FeldInfoServiceErweiterungImpl> service;
  const long punkte = sweep(
      GetParam(),
      [&] {
        // Needed in every run: with the index still filled from the run before, the construction
        // would skip that work and its allocations would never be made to fail.
        forgetFieldIndex();
        service.emplace();
      },
      [&](long n, const std::exception_ptr& error) {
        const Outcome ausgang = outcomeOf(error);
        if (ausgang.kind == Outcome::Kind::antwort) {
          ASSERT_TRUE(service.has_value()) << n;
          EXPECT_TRUE(answersRight(*service)) << n;
        } else {
          ASSERT_EQ(ausgang.kind, Outcome::Kind::badAlloc) << n << ": " << asText(ausgang);
          // An optional stays empty when the constructor called by emplace throws.
          EXPECT_FALSE(service.has_value()) << n;
          // The next construction, on whatever the failed one left behind.
          service.emplace();
          EXPECT_TRUE(answersRight(*service)) << n;
        }
        // Ends the service before the next run empties the field index.
        service.reset();
      });
  melde("erste Konstruktion des Service", GetParam(), punkte);
}

// --- the five operations, linked ---

enum class Operation { feldFormat, kennzahlMetaInformation, hatFormularFuerFeld, forms, formularFuerFeld };

// One call of one operation. The operation decides which members are used: getFormulare reads only
// unterfallArt and year.
struct Case {
  const char* name;
  Operation operation;
  Unterfallart unterfallArt;
  int year;
  const char* feldkennung;
  // This and zeilenindex reach the service only through the FeldSchluessel, so they matter for
  // getKennzahlMetaInformation alone.
  std::uint32_t lfdNrVordruck = 0;
  std::uint32_t zeilenindex = 0;
};

// The caller's objects, holding values that no answer gives.
struct Outputs {
  kova::data::KennzahlMetaInformation info;
  FeldFormat format{'?'};
  kova::common::Formular form{Veranlagungszeitraum(1999, "YYYY"), Unterfallart(99), "VORHER", 4711, 7, 8};
  bool result = false;
  std::list<kova::common::Formular> liste;

  // Sets every member of info that describe prints, so an answer written only in part shows up as
  // a mixture of old and new values. A member added to describe needs a value here too.
  Outputs() {
    info.setFeldName("VORHER");
    info.setVeranlagungszeitraum(Veranlagungszeitraum(1999, "YYYY"));
    info.setSonderDruck("S");
    info.setSachbereich("SB");
    info.setUntersachbereich("USB");
    info.setKennzahl("KZ");
    info.setZeilenindex(77);
    info.setHatFuehrende0(true);
    info.setLfdNrVordruck(66);
    info.setMaxLaenge(55);
    info.setMaxMZI(44);
    info.setEingefKZ(KOVA_EINGEF_KZ_S);
    info.setFormat(FeldFormat('%'));
  }
};

void describe(std::ostream& out, const kova::common::Formular& f) {
  out << '{' << f.getVeranlagungszeitraum().getJahr() << ' ' << f.getUnterfallart().getText() << ' ' << f.getName()
      << ' ' << f.getSortId() << ' ' << f.getWert1() << ' ' << f.getWert2() << '}';
}

// Prints all outputs, whichever operation ran, so a call that touches an object it has no business
// with is noticed as well. The format codes are cast to int to appear as numbers.
std::string describe(const Outputs& a) {
  std::ostringstream out;
  const auto& i = a.info;
  out << i.getFeldName() << '|' << i.getVeranlagungszeitraum().getJahr() << '|' << i.getSonderDruck() << '|'
      << i.getSachbereich() << '|' << i.getUntersachbereich() << '|' << i.getKennzahl() << '|' << i.getZeilenindex()
      << '|' << i.getHatFuehrende0() << '|' << i.getLfdNrVordruck() << '|' << i.getMaxLaenge() << '|' << i.getMaxMZI()
      << '|' << i.getEingefKZ() << '|' << static_cast<int>(i.getFormat().getCode()) << " # "
      << static_cast<int>(a.format.getCode()) << " # ";
  describe(out, a.form);
  out << " # " << a.result << " #";
  for (const auto& f : a.liste) {
    describe(out, f);
  }
  return out.str();
}

// Year, field name and key arrive ready-made, so the sweep counts the allocations of the operation
// and not those of preparing its arguments.
void call(const FeldInfoServiceErweiterungImpl& service, const Case& testCase, const Veranlagungszeitraum& vz,
          const KovaString& feldkennung, const FeldSchluessel& key, Outputs& a) {
  switch (testCase.operation) {
    case Operation::feldFormat:
      a.result = service.getFeldFormat(testCase.unterfallArt, vz, feldkennung, a.format);
      break;
    case Operation::kennzahlMetaInformation:
      a.result = service.getKennzahlMetaInformation(testCase.unterfallArt, vz, key, a.info);
      break;
    case Operation::hatFormularFuerFeld:
      a.result = service.hatFormularFuerFeld(testCase.unterfallArt, vz, feldkennung);
      break;
    // The list is assigned only once the call has returned, so an exception leaves the old one in
    // place; result keeps its false.
    case Operation::forms: a.liste = service.getFormulare(testCase.unterfallArt, vz); break;
    case Operation::formularFuerFeld:
      a.result = service.getFormularFuerFeld(testCase.unterfallArt, vz, feldkennung, a.form);
      break;
  }
}

// The years beside the data's, which no table has.
constexpr int yearBefore = feldstamm::daten::erstesJahr - 1;
// Derived from the data's bounds: a fixed year would stop being absent as soon as the tables
// reached it.
constexpr int yearAfter = feldstamm::daten::letztesJahr + 1;

// Mixes hits with misses by field name, running number, year and Unterfallart, the latter given as
// a number, as digits in a string or as a name. Remarks in the case names are only labels; the
// expected answer comes from an undisturbed call in sweepEveryCase.
const Case testCases[] = {
    {"getKennzahlMetaInformation 57 2002 UNTERNEHMER_ANSCHRIFTEN_ZUSATZ", Operation::kennzahlMetaInformation,
     Unterfallart(57), 2002, "UNTERNEHMER_ANSCHRIFTEN_ZUSATZ"},
    {"getKennzahlMetaInformation 58 2010 09", Operation::kennzahlMetaInformation, Unterfallart(58), 2010, "09"},
    {"getKennzahlMetaInformation 57 2010 09 Zeile 5", Operation::kennzahlMetaInformation, Unterfallart(57), 2010, "09",
     0, 5},
    {"getKennzahlMetaInformation 57 2010 BERATER_ORT", Operation::kennzahlMetaInformation, Unterfallart(57), 2010,
     "BERATER_ORT"},
    {"getKennzahlMetaInformation 57 2010 09 lfdNr 2 (kein Treffer)", Operation::kennzahlMetaInformation,
     Unterfallart(57), 2010, "09", 2, 0},
    {"getKennzahlMetaInformation 57 2010 GIBT_ES_NICHT", Operation::kennzahlMetaInformation, Unterfallart(57), 2010,
     "GIBT_ES_NICHT"},
    {"getKennzahlMetaInformation 57 (the year after the data) 09 (Jahr fehlt)", Operation::kennzahlMetaInformation,
     Unterfallart(57), yearAfter, "09"},
    {"getFeldFormat 57 2010 09", Operation::feldFormat, Unterfallart(57), 2010, "09"},
    {"getFeldFormat 58 2006 MANDANT_BEARBEITER_KENNZEICHEN", Operation::feldFormat, Unterfallart(58), 2006,
     "MANDANT_BEARBEITER_KENNZEICHEN"},
    {"getFeldFormat 57 2010 GIBT_ES_NICHT", Operation::feldFormat, Unterfallart(57), 2010, "GIBT_ES_NICHT"},
    {"getFeldFormat 57 (the year after the data) 09 (Jahr fehlt)", Operation::feldFormat, Unterfallart(57), yearAfter,
     "09"},
    {"getFormularFuerFeld 57 2010 09", Operation::formularFuerFeld, Unterfallart(57), 2010, "09"},
    {"getFormularFuerFeld 58 2010 21", Operation::formularFuerFeld, Unterfallart(58), 2010, "21"},
    {"getFormularFuerFeld 58 2010 38 (anderer Vordruck)", Operation::formularFuerFeld, Unterfallart(58), 2010, "38"},
    {"getFormularFuerFeld Name 2010 09", Operation::formularFuerFeld, Unterfallart("USt1H"), 2010, "09"},
    {"getFormularFuerFeld 57 (the year after the data) 09", Operation::formularFuerFeld, Unterfallart(57), yearAfter,
     "09"},
    {"getFormularFuerFeld 57 2010 UNTERNEHMER_ANSCHRIFTEN_ZUSATZ", Operation::formularFuerFeld, Unterfallart(57), 2010,
     "UNTERNEHMER_ANSCHRIFTEN_ZUSATZ"},
    {"getFormularFuerFeld 58 2010 zu lang (kein Treffer)", Operation::formularFuerFeld, Unterfallart(58), 2010,
     "GIBT_ES_NICHT_UND_IST_LAENGER_ALS_JEDER_FELDNAME"},
    {"hatFormularFuerFeld 58 2010 21", Operation::hatFormularFuerFeld, Unterfallart(58), 2010, "21"},
    {"hatFormularFuerFeld 58 2009 21", Operation::hatFormularFuerFeld, Unterfallart(58), 2009, "21"},
    {"getFormulare 57 2005", Operation::forms, Unterfallart(57), 2005, ""},
    {"getFormulare 58 2010", Operation::forms, Unterfallart("58"), 2010, ""},
    {"getFormulare 58 (the year before the data) (leer)", Operation::forms, Unterfallart(58), yearBefore, ""},
    {"getFormulare Name 2005 (leer)", Operation::forms, Unterfallart("USt1H"), 2005, ""},
};

// Every case of `testCases` under the sweep of `mode`, reported under its
// name followed by `suffix`.
void sweepEveryCase(Mode mode, const std::string& suffix) {
  // One service for all cases, built before any sweep, so its construction adds no failure points.
  const FeldInfoServiceErweiterungImpl service;
  for (const Case& testCase : testCases) {
    SCOPED_TRACE(testCase.name);
    const Veranlagungszeitraum vz(testCase.year, "YYYY");
    const KovaString feldkennung(testCase.feldkennung);
    const FeldSchluessel key(feldkennung, testCase.lfdNrVordruck, testCase.zeilenindex);

    // The right answer, from a call with memory to spare.
    const Outputs before;
    const std::string beforeText = describe(before);
    Outputs muster;
    // An exception can be the right answer too. It is kept, and the disturbed runs have to end
    // with the same one.
    std::exception_ptr patternErrors;
    try {
      call(service, testCase, vz, feldkennung, key, muster);
    } catch (...) {
      patternErrors = std::current_exception();
    }
    const Outcome expected = outcomeOf(patternErrors);
    // With bad_alloc as the expected outcome, the check below could not tell a failed allocation
    // from the answer. The ASSERT leaves the function, so later cases do not run either.
    ASSERT_NE(expected.kind, Outcome::Kind::badAlloc);
    const std::string expectedText = describe(muster);

    std::optional<Outputs> outputs(std::in_place);
    const long punkte = sweep(
        mode, [&] { call(service, testCase, vz, feldkennung, key, *outputs); },
        [&](long n, const std::exception_ptr& error) {
          const Outcome ausgang = outcomeOf(error);
          // After bad_alloc all outputs have to be untouched, result and list included. In the
          // other branch the run has to match the undisturbed call exactly, even if an allocation
          // failed on the way.
          if (ausgang.kind == Outcome::Kind::badAlloc) {
            EXPECT_EQ(describe(*outputs), beforeText) << "allocation " << n;
          } else {
            EXPECT_EQ(asText(ausgang), asText(expected)) << "allocation " << n;
            EXPECT_EQ(describe(*outputs), expectedText) << "allocation " << n;
          }
          // The next call, with memory back, on fresh objects.
          Outputs danach;
          std::exception_ptr errorAfter;
          try {
            call(service, testCase, vz, feldkennung, key, danach);
          } catch (...) {
            errorAfter = std::current_exception();
          }
          EXPECT_EQ(asText(outcomeOf(errorAfter)), asText(expected)) << "allocation " << n;
          EXPECT_EQ(describe(danach), expectedText) << "allocation " << n;
          // Replaces the outputs for the next run. This happens in check, with memory available,
          // so building them is not counted.
          outputs.emplace();
        });
    melde(testCase.name + suffix, mode, punkte);
  }
}

TEST_P(OutOfMemory, EveryOperation) { sweepEveryCase(GetParam(), ""); }

// With the tables' debug output on, every log call builds its text and is
// recorded, so allocations fail also between the lookups of one call: after
// a form lookup has found its form and before the next one, for instance.
TEST_P(OutOfMemory, EveryOperationWhileLogging) {
  feldstamm::test::RecordingLogSink sink;
  for (const char* table : {"FeldTabelle", "KennzahlTabelle", "FormularTabelle"}) {
    sink.enableDebug(std::string("vozevadi.kova.master.data.impl.") + table);
  }
  // The service's construction and the undisturbed call inside also run with debug output on, so
  // the pattern is made under the same conditions as the disturbed runs.
  sweepEveryCase(GetParam(), " (logging)");
}

// Runs each test in both modes. After a single failure, later allocations succeed and a call may
// carry on; with lasting exhaustion, its error handling has to manage without memory as well.
INSTANTIATE_TEST_SUITE_P(Modes, OutOfMemory, ::testing::Values(Mode::once, Mode::fromThenOn), modeParamName);

}  // namespace
