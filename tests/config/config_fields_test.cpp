/*
 * Checks the registry that all_fields builds over an EngineConfig, where each ConfigField holds a
 * key name, a pointer into that record and a count of consecutive int32 values. The tests pin the
 * field and value totals, require unique names, and show the fields cover every int32 slot of the
 * record except three unkeyed members. They also fix the registry order against declaration order
 * and confirm the pointers reach only the record passed in.
 */
#include <algorithm>
#include <cstdint>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "config/config_fields.h"
#include "config/engine_config.h"

namespace quarvel {
namespace {

std::vector<std::string> names(const std::vector<ConfigField>& fields) {
    std::vector<std::string> out;
    for (const ConfigField& f : fields) out.push_back(f.name);
    return out;
}

std::ptrdiff_t offset(const EngineConfig& config, const std::int32_t* p) {
    // Treats the record as an int32 array and gives the field's start as a slot index.
    return p - reinterpret_cast<const std::int32_t*>(&config);
}

TEST(ConfigFields, SizeCountsAndLandmarks) {
    EngineConfig config;
    auto fields = all_fields(config);
    // 222 fields covering 992 values; adding the three unkeyed members gives the 995 slots checked
    // in FieldsTileTheRecord.
    ASSERT_EQ(fields.size(), 222u);
    int total = 0;
    for (const ConfigField& f : fields) total += f.count;
    EXPECT_EQ(total, 992);
    EXPECT_EQ(fields.front().name, "material_pawn");
    EXPECT_EQ(fields.back().name, "auto_rescale_on_load");
    EXPECT_EQ(fields[25].name, "pst_pawn_mg");
    EXPECT_EQ(fields[25].count, 64);
    EXPECT_EQ(fields[77].name, "passed_pawn_bonus_mg");
    EXPECT_EQ(fields[77].count, 8);
    // An array field points at its first element, while a scalar field points at the member
    // itself.
    EXPECT_EQ(fields[77].values, config.passed_pawn_bonus_mg);
    EXPECT_EQ(fields[4].values, &config.material_queen);
}

TEST(ConfigFields, KeysAreUniqueAndSkipTheUnkeyedMembers) {
    EngineConfig config;
    auto keys = names(all_fields(config));
    std::sort(keys.begin(), keys.end());
    // Once sorted, equal names would be adjacent, so getting end back proves there are no
    // duplicates.
    EXPECT_EQ(std::adjacent_find(keys.begin(), keys.end()), keys.end());
    for (const char* unkeyed : {"kaufman_pawn_base", "kaufman_knight_per_missing_pawn",
                                "kaufman_bishop_per_missing_pawn"}) {
        EXPECT_FALSE(std::binary_search(keys.begin(), keys.end(), unkeyed)) << unkeyed;
    }
    EXPECT_TRUE(std::binary_search(keys.begin(), keys.end(), "kaufman_enabled"));
}

// The fields tile the record exactly, leaving out only the three unkeyed members.
TEST(ConfigFields, FieldsTileTheRecord) {
    EngineConfig config;
    auto fields = all_fields(config);
    std::vector<std::pair<std::ptrdiff_t, std::int32_t>> spans;
    for (const ConfigField& f : fields) spans.emplace_back(offset(config, f.values), f.count);
    // Spans are sorted by start. ASSERT_GE catches overlaps, and every slot skipped between spans
    // becomes a gap; for example, spans (0,1) and (2,1) leave slot 1.
    std::sort(spans.begin(), spans.end());
    std::vector<std::ptrdiff_t> gaps;
    std::ptrdiff_t next = 0;
    for (auto [start, count] : spans) {
        ASSERT_GE(start, next);
        for (; next < start; ++next) gaps.push_back(next);
        next = start + count;
    }
    // The record holds 995 int32 slots.
    for (; next < 995; ++next) gaps.push_back(next);
    std::vector<std::ptrdiff_t> unkeyed = {offset(config, &config.kaufman_pawn_base),
                                           offset(config, &config.kaufman_knight_per_missing_pawn),
                                           offset(config, &config.kaufman_bishop_per_missing_pawn)};
    EXPECT_EQ(gaps, unkeyed);
}

// Registry order is declaration order but for three runs in the selective-search group.
TEST(ConfigFields, OrderDiffersFromDeclarationOnlyInThreeRuns) {
    EngineConfig config;
    auto fields = all_fields(config);
    auto in_declaration_order = fields;
    // Member addresses rise in declaration order, so sorting by pointer recovers that order for
    // comparison.
    std::stable_sort(in_declaration_order.begin(), in_declaration_order.end(),
                     [&](const ConfigField& a, const ConfigField& b) { return a.values < b.values; });
    auto expected = names(in_declaration_order);
    auto swap_names = [&](const std::string& a, const std::string& b) {
        auto ia = std::find(expected.begin(), expected.end(), a);
        auto ib = std::find(expected.begin(), expected.end(), b);
        ASSERT_NE(ia, expected.end());
        ASSERT_NE(ib, expected.end());
        std::iter_swap(ia, ib);
    };
    // Each swap puts one adjacent pair back into the order the registry lists it in.
    swap_names("razor_margin_per_depth", "razor_enabled");
    swap_names("lmr_enabled", "lmr_reduction_base");
    swap_names("iir_enabled", "iir_min_depth");
    EXPECT_EQ(names(fields), expected);
}

TEST(ConfigFields, WritesReachOnlyTheRecordItWasBuiltFor) {
    EngineConfig a;
    EngineConfig b;
    for (ConfigField& f : all_fields(a)) {
        for (std::int32_t k = 0; k < f.count; ++k) f.values[k] = 7777;
    }
    EXPECT_EQ(b.material_pawn, 100);
    // b keeps its defaults because each field's pointer reaches only the record all_fields was
    // given.
    EXPECT_EQ(b.pst_king_eg[63], -80);
    EXPECT_EQ(a.material_pawn, 7777);
    EXPECT_EQ(a.pst_king_eg[63], 7777);
    // The unkeyed member keeps its default of 16 because no field reaches it.
    EXPECT_EQ(a.kaufman_pawn_base, 16);
}

}  // namespace
}  // namespace quarvel
