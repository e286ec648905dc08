/*
 * Checks that a default-built EngineConfig holds the expected values. Each field that all_fields
 * exposes by name is matched against the scalar and list tables in expected_defaults.h, and those
 * tables must name every such field exactly once. A few members with no name are read directly.
 * g_config must start byte-for-byte equal to a fresh record.
 */
#include <cstring>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "config/config_fields.h"
#include "config/engine_config.h"
#include "expected_defaults.h"

namespace quarvel {
namespace {

// Builds the map from the caller's own config, so each test reads the defaults of the record it
// just constructed.
std::map<std::string, ConfigField> fields_by_name(EngineConfig& config) {
    std::map<std::string, ConfigField> map;
    // emplace keeps the first field when two share a name, so a duplicate name shows up as a map
    // smaller than all_fields.
    for (ConfigField& f : all_fields(config)) map.emplace(f.name, f);
    return map;
}

TEST(EngineConfigDefaults, EveryScalarMatchesItsTable) {
    EngineConfig config;
    auto fields = fields_by_name(config);
    for (const auto& [key, value] : test::expectedScalars) {
        SCOPED_TRACE(key);
        auto it = fields.find(key);
        ASSERT_NE(it, fields.end());
        // A scalar must be a one-element field; count is checked before values is dereferenced,
        // and ASSERT stops the test before a bad read.
        ASSERT_EQ(it->second.count, 1);
        EXPECT_EQ(*it->second.values, value);
    }
}

TEST(EngineConfigDefaults, EveryTableEntryMatchesItsBoard) {
    EngineConfig config;
    auto fields = fields_by_name(config);
    for (const auto& [key, values] : test::expectedLists) {
        SCOPED_TRACE(key);
        auto it = fields.find(key);
        ASSERT_NE(it, fields.end());
        ASSERT_EQ(static_cast<std::size_t>(it->second.count), values.size());
        for (std::size_t i = 0; i < values.size(); ++i) {
            // Boards are listed rank 8 first; square index counts from a1.
            std::size_t index = values.size() == 64 ? (i ^ 56) : i;
            EXPECT_EQ(it->second.values[index], values[i]) << "at index " << index;
        }
    }
}

TEST(EngineConfigDefaults, ExpectedTablesNameEveryKeyedField) {
    EngineConfig config;
    // Equal to the field count means no keyed field lacks an expected value. Equal to the map size
    // as well means no two fields share a name.
    std::size_t named = std::size(test::expectedScalars) + std::size(test::expectedLists);
    EXPECT_EQ(named, all_fields(config).size());
    EXPECT_EQ(named, fields_by_name(config).size());
}

TEST(EngineConfigDefaults, UnkeyedMaterialAdjustmentMembers) {
    EngineConfig config;
    EXPECT_EQ(config.kaufman_pawn_base, 16);
    EXPECT_EQ(config.kaufman_knight_per_missing_pawn, 6);
    EXPECT_EQ(config.kaufman_bishop_per_missing_pawn, 6);
}

TEST(EngineConfigDefaults, KnightTableMirrorsForBlack) {
    EngineConfig config;
    EXPECT_EQ(config.pst_knight_mg[21], 25);       // white knight on f3
    // 45 is f6 and 45 ^ 56 is 21, the same slot as f3, so the test expects Black to read the table
    // rank-mirrored.
    EXPECT_EQ(config.pst_knight_mg[45 ^ 56], 25);  // black knight on f6
}

TEST(EngineConfigDefaults, GlobalStartsWithDefaults) {
    EngineConfig fresh;
    // A raw byte comparison of the whole record, covering every member without naming any.
    EXPECT_EQ(std::memcmp(&g_config, &fresh, sizeof(EngineConfig)), 0);
    EXPECT_EQ(g_config.material_pawn, 100);
    EXPECT_EQ(g_config.material_queen, 1005);
    EXPECT_EQ(g_config.king_threat_bonus_enabled, 13);
    EXPECT_EQ(g_config.lazy_eval_tier1_enabled, 0);
    EXPECT_EQ(g_config.auto_rescale_on_load, 0);
    EXPECT_EQ(g_config.time_check_node_mask, 127);
}

}  // namespace
}  // namespace quarvel
