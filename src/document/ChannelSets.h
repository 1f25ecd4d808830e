#pragma once
// The multi-channel switch of the eight-channel battery tester: a saved copy of the values and
// points of each channel, and the channel the document shows. Nothing fills the channels in
// this build (no eight-channel unit records here); the switch works on what they hold.
#include <cstdint>
#include <string>
#include <vector>

constexpr int kChannelCount = 8;

extern int32_t g_nChannel;                        // the current channel, 1..8
extern int32_t g_abChannelRunning[kChannelCount]; // channel n records (index n - 1)
extern int32_t g_bChannelChanged;
extern int32_t g_bAllChannelsWhileRunning;

// One channel's saved set: its values in the order of the document's channel field table,
// its strings (title, technique code and name, six information strings) and its points.
struct SChannelSet {
    std::vector<int32_t> ints;
    std::vector<float> floats;
    std::string title;
    std::vector<std::string> infos;
    std::vector<float> x, y;
    std::vector<int32_t> phase;
    int32_t points = 0, points2 = 0; // the first and second segment of its arrays
};

struct CChannelSets {
    SChannelSet m_aChannels[kChannelCount];
};
