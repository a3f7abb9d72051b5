#pragma once
#include <gtest/gtest.h>

#include <string>

#include "content/CardDB.h"
#include "content/JSON_Loader.h"
#include "support/GameGlobals.h"

namespace korvane::testing {

// Every catalogue test starts from empty tables, shipping switches and a seeded generator,
// and leaves them so.
class CatalogueTest : public ::testing::Test {
protected:
    void SetUp() override { test_support::ResetGameGlobals(1234); }
    void TearDown() override { test_support::ResetGameGlobals(1234); }
};

inline std::string FixturesDir() { return std::string(KORVANE_SOURCE_DIR) + "/tests/content/fixtures"; }

} // namespace korvane::testing
