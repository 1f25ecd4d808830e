#pragma once
// The document members that macro keywords name, found by name: the fields of the setup
// parameter set, the document's other members that macros write, and process-wide settings.
// "m_afStepE[1]" names one element of an array.
#include <cstdint>
#include <string>

class CRoDoc;

struct SMacroTarget {
    int32_t* pInt = nullptr;
    float* pFloat = nullptr;
    explicit operator bool() const { return pInt || pFloat; }
    void Set(double v) const; // a float takes v, an int32 v toward zero
    double Get() const;
};

SMacroTarget FindMacroTarget(CRoDoc& doc, const std::string& name);

// Applies an entry's value and constant sets: every target in the blank-separated list takes
// value (targets + value for add), every "name=constant" of sets its constant.
void StoreMacroTargets(CRoDoc& doc, const char* targets, double value, bool add);
void ApplyMacroSets(CRoDoc& doc, const char* sets);
