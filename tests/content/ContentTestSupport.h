#pragma once
#include <gtest/gtest.h>

#include <string>

#include "content/CardDB.h"
#include "content/ContentImages.h"
#include "content/JSON_Loader.h"
#include "core/GlobalSettings.h"
#include "core/Random.h"

namespace korvane::testing {

// Every catalogue test starts from empty tables, shipping switches and a seeded generator.
class CatalogueTest : public ::testing::Test {
protected:
    void SetUp() override {
        JSON_Loader::ResetAllCatalogues();
        GlobalSettings::ResetToShipping();
        CardDB::bValidateData = false;
        CardDB::imageExists = nullptr;
        Random::Seed(1234);
    }
    void TearDown() override {
        JSON_Loader::ResetAllCatalogues();
        CardDB::bValidateData = false;
        CardDB::imageExists = nullptr;
        ContentImages::SetArtDir("");
    }
};

inline std::string FixturesDir() { return std::string(KORVANE_SOURCE_DIR) + "/tests/content/fixtures"; }

} // namespace korvane::testing
