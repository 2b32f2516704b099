// The plug-in loaded the trusted way and registered: the built plug-in gives
// its registration and service; each stand-in that fails in one way is
// refused at its step, with that step's reason and one line of UTF-8.
#include "host/loader/LoadedPlugin.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "host/interface/KovaErweiterung.h"

namespace {

using feldstamm::loader::LoadedPlugin;
using feldstamm::loader::LoadError;
using Reason = LoadError::Reason;

TEST(LoadedPlugin, TheBuiltPluginRegistersAndGivesOneService) {
  const LoadedPlugin plugin(FELDSTAMM_PLUGIN_PATH);
  const auto registration = plugin.getRegistration();
  EXPECT_EQ(registration.typen, (std::list<kova_plugin_typ_t>{KOVA_PLUGIN_TYP_STAMMDATEN}));
  EXPECT_EQ(registration.produktVersion, KovaString("11, 5, 10, 29969"));
  ASSERT_EQ(registration.erweiterungen.size(), 1u);
  const auto& service = plugin.getService();
  EXPECT_EQ(&service, &plugin.getService());
  EXPECT_EQ(service.getFormulare(Unterfallart(57), Veranlagungszeitraum(2005, "YYYY")).size(), 1u);
}

TEST(LoadedPlugin, EachRefusalNamesItsStep) {
  const std::string kovautil = KOVAUTIL_PATH;
  const struct {
    std::string pfad;
    bool beimDienst;  // refused when the service is asked for, not on loading
    Reason reason;
    std::string text;  // the message, or its start where the system words the rest
    bool whole;
  } cases[] = {
    {"/nonexistent/feldstamm.so", false, Reason::fileUnusable,
     "cannot load the plug-in: /nonexistent/feldstamm.so: ", false},
    {kovautil, false, Reason::noEntryPoint, "the plug-in " + kovautil + " has no entry point kova_plugin_get_types",
     true},
    // the plug-in's Windows-1252 text, in UTF-8
    {FAKE_PLUGIN_REGISTRATION_THROWS, false, Reason::registrationFailed,
     "kova_plugin_initialize failed: Registrierung f\xC3\xBCr den Test abgelehnt", true},
    {FAKE_PLUGIN_WITHOUT_ERWEITERUNG, true, Reason::noServiceExtension, "the plug-in registered no service extension",
     true},
    {FAKE_PLUGIN_FACTORY_MISSING, true, Reason::noFactory,
     std::string("the plug-in ") + FAKE_PLUGIN_FACTORY_MISSING + " has no service factory gibt_es_nicht", true},
    {FAKE_PLUGIN_FACTORY_THROWS, true, Reason::factoryFailed,
     "the service factory failed: Dienst nicht verf\xC3\xBCgbar", true},
#if !defined(_WIN32)
    {FAKE_PLUGIN_SYMBOL_MISSING, false, Reason::notLoadable, "cannot load the plug-in: ", false},
#endif
  };
  for (const auto& c : cases) {
    std::optional<LoadError> error;
    try {
      const LoadedPlugin plugin(c.pfad);
      EXPECT_TRUE(c.beimDienst) << c.pfad;
      static_cast<void>(plugin.getService());
    } catch (const LoadError& caught) {
      error = caught;
    }
    ASSERT_TRUE(error.has_value()) << c.pfad;
    EXPECT_EQ(error->getReason(), c.reason) << c.pfad;
    const std::string text = error->what();
    if (c.whole) {
      EXPECT_EQ(text, c.text);
    } else {
      EXPECT_EQ(text.rfind(c.text, 0), 0u) << text;
    }
    EXPECT_EQ(text.find('\n'), std::string::npos) << text;
  }
}

}  // namespace
