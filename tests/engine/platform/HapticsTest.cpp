/*
 * Checks that haptic plays are counted per preset with no device open.
 */
#include "engine/platform/Haptics.h"

#include <gtest/gtest.h>

namespace {

TEST(HapticsTest, EveryImpactIsCountedByPresetEvenWithoutADevice) {
    // The counts are shared by the whole process, so plays from earlier code would otherwise add
    // to the exact numbers expected below.
    engine::Haptics::ResetCounts();
    engine::Haptics::OpenDevice();  // SDL's haptics are not started here: nothing to open
    EXPECT_FALSE(engine::Haptics::HasDevice());
    engine::Haptics::Play(engine::HapticPreset::Light);
    engine::Haptics::Play(engine::HapticPreset::Light);
    engine::Haptics::Play(engine::HapticPreset::Medium);
    EXPECT_EQ(engine::Haptics::PlayCount(engine::HapticPreset::Light), 2);
    EXPECT_EQ(engine::Haptics::PlayCount(engine::HapticPreset::Medium), 1);
    engine::Haptics::ResetCounts();
    EXPECT_EQ(engine::Haptics::PlayCount(engine::HapticPreset::Light), 0);
}

}  // namespace
