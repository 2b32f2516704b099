// The plug-in's dynamic symbol table holds its three entry points and the
// members, virtual tables and type information of the host's plug-in and
// extension classes whose inline members it carries: what the DLL exports by
// name. Neither the standard library's templates that the plug-in instantiates
// nor anything the linker adds.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// A word for the shell, whatever it holds: in single quotes, each single
// quote closed, escaped and opened again.
std::string shellWord(const std::string& text) {
  std::string word = "'";
  for (const char c : text) {
    word += c == '\'' ? std::string("'\\''") : std::string(1, c);
  }
  return word + "'";
}

// The defined dynamic symbols of the library, as nm prints them (demangled
// or not), one a line.
std::vector<std::string> dynamicSymbols(bool demangle) {
  const std::string command = shellWord(FELDSTAMM_NM) + " -D --defined-only --format=just-symbols " +
                              (demangle ? "-C " : "") + shellWord(FELDSTAMM_PLUGIN_PATH);
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  EXPECT_NE(pipe, nullptr) << command;
  std::vector<std::string> result;
  if (!pipe) {
    return result;
  }
  std::array<char, 4096> line{};
  while (std::fgets(line.data(), static_cast<int>(line.size()), pipe.get()) != nullptr) {
    std::string text(line.data());
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
      text.pop_back();
    }
    if (!text.empty()) {
      result.push_back(text);
    }
  }
  return result;
}

// Reads one <length><identifier> of an Itanium-mangled name at `pos`.
std::string identifier(const std::string& name, std::size_t& pos) {
  std::size_t length = 0;
  while (pos < name.size() && name[pos] >= '0' && name[pos] <= '9') {
    length = length * 10 + static_cast<std::size_t>(name[pos++] - '0');
  }
  if (length == 0 || pos + length > name.size()) {
    return {};
  }
  std::string result = name.substr(pos, length);
  pos += length;
  return result;
}

// clang-format off
const std::set<std::string> pluginClasses = {
    "Bedingung", "Abhaengigkeit", "KovaPlugin", "KovaPluginV1", "KovaErweiterung", "KovaServiceErweiterung",
    "KovaUaVzServiceErweiterung", "KovaFeldInfoDatenServiceErweiterung",
};
// clang-format on

// Whether a mangled C++ symbol is a member, the virtual table, the type
// information or its name of one of the plug-in and extension classes. A
// member is a nested name whose first part is the class; a template of the
// standard library starts with std:: (St, or an abbreviation such as Sa) and
// so never passes, whatever its arguments.
bool allowedCxxSymbol(const std::string& name) {
  std::size_t pos = 2;  // after "_Z"
  const bool classData =
      name.compare(pos, 2, "TV") == 0 || name.compare(pos, 2, "TI") == 0 || name.compare(pos, 2, "TS") == 0;
  if (classData) {
    pos += 2;
  } else {
    if (pos >= name.size() || name[pos] != 'N') {
      return false;
    }
    ++pos;
    while (pos < name.size() && (name[pos] == 'K' || name[pos] == 'V' || name[pos] == 'r')) {
      ++pos;
    }
  }
  const std::string klasse = identifier(name, pos);
  if (klasse.empty() || pluginClasses.count(klasse) == 0) {
    return false;
  }
  // The class data is the class's own, not a template's of that name.
  return !classData || pos == name.size();
}

const std::set<std::string> entryPoints = {
    "kova_plugin_get_types",
    "kova_plugin_initialize",
    "PLUGIN_NAMESPACE_get_feldinfo_service_instance",
};

TEST(Exports, NothingBeyondTheEntryPointsAndThePluginAndExtensionClasses) {
  const auto symbole = dynamicSymbols(false);
  ASSERT_FALSE(symbole.empty());
  std::vector<std::string> foreign;
  for (const auto& symbol : symbole) {
    if (entryPoints.count(symbol) != 0) {
      continue;
    }
    if (symbol.rfind("_Z", 0) == 0 && allowedCxxSymbol(symbol)) {
      continue;
    }
    foreign.push_back(symbol);
  }
  EXPECT_TRUE(foreign.empty()) << "unexpected exports:\n" << ::testing::PrintToString(foreign);
}

TEST(Exports, TheThreeEntryPointsUnmangled) {
  const auto symbole = dynamicSymbols(false);
  const std::set<std::string> vorhanden(symbole.begin(), symbole.end());
  for (const auto& name : entryPoints) {
    EXPECT_EQ(vorhanden.count(name), 1u) << name;
  }
}

TEST(Exports, TheInlineMembersOfThePluginAndExtensionClasses) {
  // Functions that return a standard container carry the ABI tag in their
  // demangled name; the tag is not part of what is checked here.
  std::set<std::string> vorhanden;
  for (std::string symbol : dynamicSymbols(true)) {
    const std::string tag = "[abi:cxx11]";
    for (auto at = symbol.find(tag); at != std::string::npos; at = symbol.find(tag)) {
      symbol.erase(at, tag.size());
    }
    vorhanden.insert(symbol);
  }
  const char* const expected[] = {
      "Bedingung::Bedingung(kova_plugin_bedingung_typ_t const&)",
      "Bedingung::Bedingung(Bedingung const&)",
      "Bedingung::operator=(Bedingung const&)",
      "Bedingung::getTyp() const",
      "Bedingung::~Bedingung()",
      "Abhaengigkeit::Abhaengigkeit(kova_plugin_abhaengigkeit_typ_t)",
      "Abhaengigkeit::Abhaengigkeit(Abhaengigkeit const&)",
      "Abhaengigkeit::operator=(Abhaengigkeit const&)",
      "Abhaengigkeit::getTyp() const",
      "Abhaengigkeit::operator==(Abhaengigkeit const&) const",
      "Abhaengigkeit::~Abhaengigkeit()",
      "KovaPlugin::getVersion() const",
      "KovaPlugin::getSharedLib() const",
      "KovaPlugin::getStatus() const",
      "KovaPlugin::isResident() const",
      "KovaPlugin::getName() const",
      "KovaPlugin::getProduktVersion() const",
      "KovaPlugin::getFileVersion() const",
      "KovaPlugin::getOnUnloadFuncName() const",
      "KovaPlugin::getOnLoadFuncName() const",
      "KovaPlugin::KovaPlugin(KovaPlugin const&)",
      "KovaPlugin::operator=(KovaPlugin const&)",
      "KovaPluginV1::listeErweiterungenTypen() const",
      "KovaPluginV1::KovaPluginV1(KovaPluginV1 const&)",
      "KovaPluginV1::operator=(KovaPluginV1 const&)",
      "KovaErweiterung::KovaErweiterung(tag_erweiterung_typ)",
      "KovaErweiterung::KovaErweiterung(KovaErweiterung const&)",
      "KovaErweiterung::KovaErweiterung()",
      "KovaErweiterung::operator=(KovaErweiterung const&)",
      "KovaErweiterung::~KovaErweiterung()",
      "KovaErweiterung::getTyp() const",
      "KovaErweiterung::getPlugin() const",
      "KovaErweiterung::getAbhaengigkeiten() const",
      "KovaErweiterung::hatAbhaengigkeit(kova_plugin_abhaengigkeit_typ_t const&) const",
      "KovaErweiterung::istFlagGesetzt(kova_erweiterung_flag_t) const",
      "KovaErweiterung::istThreadSafe() const",
      "KovaErweiterung::needsCleanup() const",
      "KovaServiceErweiterung::getServiceFactoryName() const",
      "KovaServiceErweiterung::operator=(KovaServiceErweiterung const&)",
      "KovaServiceErweiterung::~KovaServiceErweiterung()",
      "KovaUaVzServiceErweiterung::getUnterfallArten() const",
      "KovaUaVzServiceErweiterung::getVeranlagungszeitraumUnterfallartMap() const",
      "KovaUaVzServiceErweiterung::getVeranlagungszeitraeumeFuerUnterfallArt(Unterfallart const&) const",
      "KovaUaVzServiceErweiterung::operator=(KovaUaVzServiceErweiterung const&)",
      "KovaFeldInfoDatenServiceErweiterung::operator=(KovaFeldInfoDatenServiceErweiterung const&)",
  };
  for (const char* name : expected) {
    EXPECT_EQ(vorhanden.count(name), 1u) << name;
  }
}

TEST(Exports, TheCheckRejectsThePluginsOwnValueAndStandardLibraryClasses) {
  // The classification itself: the plug-in's own classes, the value classes
  // it carries, the host records and the standard library's templates, also
  // those over a plug-in class, must not pass as allowed.
  const struct {
    const char* mangled;
    bool allowed;
    // clang-format off
  } cases[] = {
      {"_ZN9feldstamm15FormularTabelleC1Ev", false},          // feldstamm::FormularTabelle()
      {"_ZNK20VeranlagungszeitraumeqERKS_", false},           // Veranlagungszeitraum::operator==
      {"_ZN12UnterfallartC1EPKc", false},                     // Unterfallart(char const*)
      {"_ZTV20Veranlagungszeitraum", false},                  // its vtable
      {"_ZN4kova10KovaStringC1EPKc", false},                  // kova::KovaString
      {"_ZNK15KovaErweiterung12needsCleanupEv", true},
      {"_ZTV9Bedingung", true},
      {"_ZTI22KovaServiceErweiterung", true},
      {"_ZTS13Abhaengigkeit", true},
      {"_ZN12KovaPluginV1aSERKS_", true},                       // KovaPluginV1::operator=
      {"_ZNSt7__cxx114listI13AbhaengigkeitSaIS1_EED2Ev", false},  // std::list<Abhaengigkeit>
      {"_ZNSt7__cxx1110_List_baseI13AbhaengigkeitSaIS1_EE8_M_clearEv", false},
      {"_ZNSaI13AbhaengigkeitED1Ev", false},                     // std::allocator<Abhaengigkeit>
      {"_ZNSt16_Sp_counted_baseILN9__gnu_cxx12_Lock_policyE2EE10_M_destroyEv", false},
      {"_ZTVSt23_Sp_counted_ptr_inplaceI15KovaErweiterungSaIS0_ELN9__gnu_cxx12_Lock_policyE2EE", false},
      {"_ZTI13AbhaengigkeitIiE", false},                         // a template of that name
      {"_ZN9__gnu_cxx13new_allocatorI9BedingungE10deallocateEPS1_m", false},
      {"_ZNK4kova6common8FormularltERKS1_", false},              // host form's operator<
      {"_ZnwmPv", false},                                        // placement new
      {"_Z9Bedingungv", false},                                  // a free function of that name
      {"_ZN4kova6common10KovaHashmapIiiNS0_4hashIiEESt8equal_toIiEED1Ev", false},
  };
  // clang-format on
  for (const auto& c : cases) {
    EXPECT_EQ(allowedCxxSymbol(c.mangled), c.allowed) << c.mangled;
  }
}

}  // namespace
