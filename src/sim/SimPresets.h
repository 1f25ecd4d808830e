#pragma once
// The eleven entries of the mechanism choice and the text each puts into the editor.
namespace vnk::sim {

struct MechanismPreset {
    const char* name;
    const char* text;
};

inline constexpr MechanismPreset kMechanismPresets[11] = {
    {"User Input", ""},
    {"E", "A + e = B\r\n"},
    {"EE", "A + e = B\r\nB + e = C\r\n"},
    {"EEE", "A + e = B\r\nB + e = C\r\nC + e = D\r\n"},
    {"EEEE", "A + e = B\r\nB + e = C\r\nC + e = D\r\nD + e = F\r\n"},
    {"CE", "A = B\r\nB + e = C\r\n"},
    {"EC", "A + e = B\r\nB = C\r\n"},
    {"EC'", "A + e = B\r\nB = A\r\n"},
    {"ECE", "A + e = B\r\nB = C\r\nC + e = D\r\n"},
    {"ECEC", "A + e = B\r\nB = C\r\nC + e = D\r\nD = F\r\n"},
    {"Square Scheme", "A + e = B\r\nC + e = D\r\nA = C\r\nB = D\r\nA + D = C + B\r\n"},
};

} // namespace vnk::sim
