#pragma once
// The binary settings file (<program>.cfg): a fixed part of 1204 bytes, then eight font
// records, the mechanism coding and five counted texts. Process-wide values come from and
// go to the globals of settings/SettingsGlobals.h and link/LinkState.h; the values that
// belong to the document being constructed travel in ConfigDocValues.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct ConfigDocValues {
    int32_t bSimShowProfile = 1;
    int32_t bSimEquilibrium = 0;
    int32_t bSimDimensionless = 0;
    int32_t nMechanismPreset = 0;
    int32_t nSimSystem = 0;
    int32_t nSpecies = 2;
    int32_t nReactions = 1;
    float fSimTemperature = 25.0f;
    float fElectrodeArea = 1.0f;
    float fSimResistance = 0.0f;
    float fSimCapacitance = 1.0f;
    float fCrystalFrequency = 8000000.0f;
    float afReactionK1[14] = {};
    float afReactionK2[14] = {};
    float afReactionAlpha[14] = {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f,
                                 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f};
    float afSpeciesConc[10] = {0.0f, 0.001f};
    float afSpeciesDiff[10] = {1e-5f, 1e-5f, 1e-5f, 1e-5f, 1e-5f,
                               1e-5f, 1e-5f, 1e-5f, 1e-5f, 1e-5f};
    uint8_t szSpecies[10] = {};
    uint8_t abReactions[112] = {};
    std::string strMechanism;
};

constexpr size_t kConfigFixedSize = 1204;
// The longest file the writer makes: eight fonts of 22 bytes and a 31-character face, the
// 122 bytes of the mechanism coding and five texts of 4 + 262,143 bytes. The reader reads no
// further.
constexpr size_t kConfigMaxSize = kConfigFixedSize + 8 * (22 + 31) + 122 + 5 * (4 + 262143);

enum class ConfigReadResult {
    Complete,  // every field read
    Ignored,   // wrong identifier or version: nothing changed
    CutShort,  // the file ends early: later fields keep their values, later texts empty
    BadLength, // a face or text length out of range: the rest counts as missing
};

// The whole file from the current settings and the document's values. Face names longer
// than 31 characters and texts longer than 262,143 bytes are cut.
std::vector<uint8_t> EncodeSettingsFile(const ConfigDocValues& doc);
// Reads a file's bytes into the settings and the document's values.
ConfigReadResult DecodeSettingsFile(const std::vector<uint8_t>& bytes, ConfigDocValues& doc);

// Offset of the fixed-part field that holds the given object (for checks), or -1.
long ConfigFixedOffsetOf(const void* p, ConfigDocValues& doc);
