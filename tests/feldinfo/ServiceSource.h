#pragma once

// The service tests' fixture: each test runs against the service built from the
// linked tables and against the one of the loaded plug-in.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "feldinfo/FeldInfoServiceErweiterungImpl.h"
#include "host/interface/PluginContract.h"
#include "host/loader/DynamicLibrary.h"

namespace feldstamm::test {

// Where a test gets its service from: built here from the linked tables, or
// through the factory export of the plug-in as the host loads it.
enum class Source { direct, geladen };

inline std::string sourceName(const ::testing::TestParamInfo<Source>& info) {
  return info.param == Source::direct ? "Direct" : "Loaded";
}

class ServiceSourceTest : public ::testing::TestWithParam<Source> {
 protected:
  void SetUp() override {
    if (GetParam() == Source::direct) {
      own = std::make_unique<feldinfo::FeldInfoServiceErweiterungImpl>();
      dienst = own.get();
    } else {
      library = std::make_unique<DynamicLibrary>(FELDSTAMM_PLUGIN_PATH);
      const auto factory = library->function<kova_service_factory_fn>(kovaServiceFactoryName);
      ASSERT_NE(factory, nullptr);
      dienst = factory();
      ASSERT_NE(dienst, nullptr);
    }
  }

  const kova::service::FeldInfoDatenService& service() const { return *dienst; }

 private:
  std::unique_ptr<feldinfo::FeldInfoServiceErweiterungImpl> own;
  std::unique_ptr<DynamicLibrary> library;
  const kova::service::FeldInfoDatenService* dienst = nullptr;
};

}  // namespace feldstamm::test
