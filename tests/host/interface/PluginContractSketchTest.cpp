// The call sequence that the calling contract's header opens with, taken out
// of its comment at build time (ExtractContractSketch.cmake), compiles as it
// stands and answers when run against the built plug-in.
#include "host/interface/PluginContract.h"

#include <gtest/gtest.h>

#include "host/loader/DynamicLibrary.h"

// NOLINTBEGIN: the sketch as the header shows it
#include "PluginContractSketch.inc"
// NOLINTEND

namespace {

TEST(PluginContractSketch, TheSketchAnswersAsTheHeaderSays) {
  const DynamicLibrary library(FELDSTAMM_PLUGIN_PATH);
  bool checked = false;
  runContractSketch([&](const char* name) { return library.symbol(name); },
                    [&](const kova::service::FeldInfoDatenService* service, bool found,
                        const kova::data::KennzahlMetaInformation& info) {
                      checked = true;
                      ASSERT_NE(service, nullptr);
                      EXPECT_TRUE(found);
                      EXPECT_EQ(info.getKennzahl(), KovaString("09"));
                      EXPECT_EQ(info.getFormat().getCode(), 'C');
                    });
  EXPECT_TRUE(checked);
}

}  // namespace
