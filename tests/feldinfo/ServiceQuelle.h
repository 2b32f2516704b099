#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "feldinfo/FeldInfoServiceErweiterungImpl.h"
#include "host/lader/DynamischeBibliothek.h"
#include "host/schnittstelle/KovaPluginVertrag.h"

namespace feldstamm::test {

// Where a test gets its service from: built here from the linked tables, or
// through the factory export of the plug-in as the host loads it.
enum class Quelle { direkt, geladen };

inline std::string quelleName(const ::testing::TestParamInfo<Quelle>& info) {
  return info.param == Quelle::direkt ? "direkt" : "geladen";
}

class ServiceQuelleTest : public ::testing::TestWithParam<Quelle> {
 protected:
  void SetUp() override {
    if (GetParam() == Quelle::direkt) {
      eigener = std::make_unique<feldinfo::FeldInfoServiceErweiterungImpl>();
      dienst = eigener.get();
    } else {
      bibliothek = std::make_unique<DynamischeBibliothek>(FELDSTAMM_PLUGIN_PATH);
      const auto fabrik = bibliothek->funktion<kova_service_factory_fn>(kovaServiceFactoryName);
      ASSERT_NE(fabrik, nullptr);
      dienst = fabrik();
      ASSERT_NE(dienst, nullptr);
    }
  }

  const kova::service::FeldInfoDatenService& service() const { return *dienst; }

 private:
  std::unique_ptr<feldinfo::FeldInfoServiceErweiterungImpl> eigener;
  std::unique_ptr<DynamischeBibliothek> bibliothek;
  const kova::service::FeldInfoDatenService* dienst = nullptr;
};

}  // namespace feldstamm::test
