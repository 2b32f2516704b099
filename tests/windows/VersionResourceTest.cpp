// The version resource of feldstamm.dll as Windows reads it, and its
// agreement with the versions that the registration gives the host.
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "host/interface/KovaPlugin.h"
#include "host/interface/PluginContract.h"
#include "host/loader/DynamicLibrary.h"

namespace {

// The plug-in beside this program, where the host's programs find it.
std::string pluginPath() {
  return DynamicLibrary::programFolder().value() + DynamicLibrary::pluginFileName("feldstamm");
}

std::wstring wide(const std::string& text) {
  const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring result(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), result.data(), length);
  return result;
}

// The version information of a file as the version API hands it out.
class VersionInfo {
 public:
  explicit VersionInfo(const std::string& pfad) {
    const std::wstring datei = wide(pfad);
    DWORD unused = 0;
    const DWORD groesse = GetFileVersionInfoSizeW(datei.c_str(), &unused);
    if (groesse == 0) {
      return;
    }
    block.resize(groesse);
    if (!GetFileVersionInfoW(datei.c_str(), 0, groesse, block.data())) {
      block.clear();
    }
  }

  bool vorhanden() const { return !block.empty(); }

  // The fixed part: the version numbers, the file type and flags.
  const VS_FIXEDFILEINFO* fixedPart() const {
    const auto [daten, length] = wert(L"\\");
    return length >= sizeof(VS_FIXEDFILEINFO) ? static_cast<const VS_FIXEDFILEINFO*>(daten) : nullptr;
  }

  // The pairs (language, code page) of the string tables.
  std::vector<std::pair<WORD, WORD>> translations() const {
    const auto [daten, length] = wert(L"\\VarFileInfo\\Translation");
    std::vector<std::pair<WORD, WORD>> result;
    const auto* words = static_cast<const WORD*>(daten);
    for (UINT i = 0; i + 1 < length / sizeof(WORD); i += 2) {
      result.emplace_back(words[i], words[i + 1]);
    }
    return result;
  }

  // An entry of the string table of that language and code page (as in
  // "040704B0"), or none.
  std::optional<std::wstring> text(const std::wstring& table, const std::wstring& key) const {
    const auto [daten, length] = wert(L"\\StringFileInfo\\" + table + L"\\" + key);
    if (daten == nullptr) {
      return std::nullopt;
    }
    // The length counts the characters with the terminating NUL.
    std::wstring result(static_cast<const wchar_t*>(daten), length);
    while (!result.empty() && result.back() == L'\0') {
      result.pop_back();
    }
    return result;
  }

 private:
  std::pair<const void*, UINT> wert(const std::wstring& subblock) const {
    void* daten = nullptr;
    UINT length = 0;
    if (block.empty() || !VerQueryValueW(block.data(), subblock.c_str(), &daten, &length)) {
      return {nullptr, 0};
    }
    return {daten, length};
  }

  std::vector<unsigned char> block;
};

// Adds each language that the enumeration reports to the list it was given.
BOOL CALLBACK noteLanguage(HMODULE, LPCSTR, LPCSTR, WORD sprache, LONG_PTR list) {
  reinterpret_cast<std::vector<WORD>*>(list)->push_back(sprache);
  return TRUE;
}

// The languages under which the file holds its version resource.
std::vector<WORD> resourceLanguages(const std::string& pfad) {
  std::vector<WORD> sprachen;
  HMODULE module = LoadLibraryExA(pfad.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (module == nullptr) {
    ADD_FAILURE() << "cannot open " << pfad << " as data";
    return sprachen;
  }
  EnumResourceLanguagesA(module, RT_VERSION, MAKEINTRESOURCEA(VS_VERSION_INFO), noteLanguage,
                         reinterpret_cast<LONG_PTR>(&sprachen));
  FreeLibrary(module);
  return sprachen;
}

// "2010, 1, 28, 0" as its four numbers.
std::vector<unsigned> versionNumbers(const std::string& text) {
  std::vector<unsigned> nummern;
  std::istringstream ein(text);
  unsigned number = 0;
  while (ein >> number) {
    nummern.push_back(number);
    ein.ignore(1, ',');
  }
  return nummern;
}

// The four numbers of a version as the fixed part keeps them in two words.
std::vector<unsigned> versionNumbers(DWORD high, DWORD deep) {
  return {HIWORD(high), LOWORD(high), HIWORD(deep), LOWORD(deep)};
}

constexpr const wchar_t* germanUnicode = L"040704B0";

class VersionResourceTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(info.vorhanden()) << pluginPath() << " has no version information"; }

  const VersionInfo info{pluginPath()};
};

TEST_F(VersionResourceTest, FixedPartHoldsTheVersionsOfADll) {
  const VS_FIXEDFILEINFO* fest = info.fixedPart();
  ASSERT_NE(fest, nullptr);
  const struct {
    const char* field;  // the member of VS_FIXEDFILEINFO
    DWORD wert;         // its value in the resource
    DWORD expected;     // the value it must have
  } testCases[] = {
      {"dwSignature", fest->dwSignature, 0xFEEF04BD},
      {"dwFileVersionMS", fest->dwFileVersionMS, (2010u << 16) | 1u},
      {"dwFileVersionLS", fest->dwFileVersionLS, (28u << 16) | 0u},
      {"dwProductVersionMS", fest->dwProductVersionMS, (11u << 16) | 5u},
      {"dwProductVersionLS", fest->dwProductVersionLS, (10u << 16) | 29969u},
      {"dwFileFlags", fest->dwFileFlags & fest->dwFileFlagsMask, 0},
      {"dwFileOS", fest->dwFileOS, VOS_NT_WINDOWS32},
      {"dwFileType", fest->dwFileType, VFT_DLL},
  };
  for (const auto& testCase : testCases) {
    EXPECT_EQ(testCase.wert, testCase.expected) << testCase.field;
  }
}

TEST_F(VersionResourceTest, OneStringTableInGermanAndUnicode) {
  const std::vector<std::pair<WORD, WORD>> expected = {{0x0407, 1200}};
  EXPECT_EQ(info.translations(), expected);
  EXPECT_EQ(resourceLanguages(pluginPath()), std::vector<WORD>{MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN)});
}

TEST_F(VersionResourceTest, StringTableEntries) {
  const struct {
    const wchar_t* key;       // the entry's name
    const wchar_t* expected;  // its text
  } testCases[] = {
      // The ä is one UTF-16 unit, U+00E4, not the two bytes of its UTF-8 form.
      {L"FileDescription",
       L"Bestandsdatenplugin Umsatzsteuervoranmeldung,Dauerfristverl\u00E4ngerung und Sondervorauszahlung"},
      {L"FileVersion", L"2010, 1, 28, 0"},
      {L"ProductVersion", L"11, 5, 10, 29969"},
      {L"InternalName", L"feldstamm"},
      {L"OriginalFilename", L"feldstamm.dll"},
  };
  for (const auto& testCase : testCases) {
    const auto text = info.text(germanUnicode, testCase.key);
    ASSERT_TRUE(text.has_value()) << testing::PrintToString(std::wstring(testCase.key));
    EXPECT_EQ(*text, testCase.expected) << testing::PrintToString(std::wstring(testCase.key));
  }
}

TEST_F(VersionResourceTest, TheRegistrationSetsTheVersionsOfTheResource) {
  const DynamicLibrary library(pluginPath());
  const auto initialize = library.function<kova_plugin_initialize_fn>(kovaPluginInitializeName);
  ASSERT_NE(initialize, nullptr);
  KovaPluginV1 plugin("feldstamm");
  ASSERT_TRUE(initialize(&plugin));
  const VS_FIXEDFILEINFO* fest = info.fixedPart();
  ASSERT_NE(fest, nullptr);

  const struct {
    const char* version;            // which version, for the message
    std::string registriert;        // the text the registration set on the plug-in
    const wchar_t* key;             // the resource's entry of that text
    std::vector<unsigned> nummern;  // the resource's numbers of that version
  } testCases[] = {
      {"file version", plugin.getFileVersion().str(), L"FileVersion",
       versionNumbers(fest->dwFileVersionMS, fest->dwFileVersionLS)},
      {"product version", plugin.getProduktVersion().str(), L"ProductVersion",
       versionNumbers(fest->dwProductVersionMS, fest->dwProductVersionLS)},
  };
  for (const auto& testCase : testCases) {
    EXPECT_EQ(info.text(germanUnicode, testCase.key), wide(testCase.registriert)) << testCase.version;
    EXPECT_EQ(versionNumbers(testCase.registriert), testCase.nummern) << testCase.version;
  }
}

}  // namespace
