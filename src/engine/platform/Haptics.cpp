/*
 * Turns a preset into a buzz on the shared HapticDevice and counts each request, so the count
 * rises even while no device is open.
 */
#include "engine/platform/Haptics.h"

#include <array>
#include <cstddef>

#include "engine/platform/HapticDevice.h"

namespace engine {
namespace {

// Light and Medium.
constexpr std::array<HapticImpact, 2> kImpacts{{{0.35f, 25}, {0.7f, 60}}};

std::array<int, 2> g_counts{};

// Indexes both tables, so kImpacts and g_counts need one entry per preset, in the enum's order.
std::size_t Index(HapticPreset preset) { return static_cast<std::size_t>(preset); }

}  // namespace

void Haptics::OpenDevice() { HapticDevice::Open(); }

void Haptics::CloseDevice() { HapticDevice::Close(); }

bool Haptics::HasDevice() { return HapticDevice::IsOpen(); }

void Haptics::Play(HapticPreset preset) {
    ++g_counts[Index(preset)];
    if (HapticDevice::IsOpen()) HapticDevice::Play(kImpacts[Index(preset)]);
}

int Haptics::PlayCount(HapticPreset preset) { return g_counts[Index(preset)]; }

void Haptics::ResetCounts() { g_counts = {}; }

}  // namespace engine
