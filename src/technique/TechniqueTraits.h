#pragma once
// What the program asks of a technique in more than one place: one row per technique id.
#include "technique/TechniqueId.h"

struct TechniqueTraits {
    bool impedance;    // a.c. impedance: IMP, IMPT, IMPE
    bool amperometric; // current against time: i-t, DPA, DDPA, IPAD (TPA only without a step)
    bool voltammetric; // current against a potential scan or pulse train, copied point by point
    bool currentControlled; // the cell's current is set, not its potential (OCPT holds it at zero)
    bool probe;             // scanning-probe runs that drive the positioner: SECM, PAC, PSC, SPC
};

namespace techtraits {
constexpr TechniqueTraits kNone = {false, false, false, false, false};
constexpr TechniqueTraits kImpedance = {true, false, false, false, false};
constexpr TechniqueTraits kAmperometric = {false, true, false, false, false};
constexpr TechniqueTraits kVoltammetric = {false, false, true, false, false};
constexpr TechniqueTraits kCurrentControlled = {false, false, false, true, false};
constexpr TechniqueTraits kProbe = {false, false, false, false, true};

constexpr TechniqueTraits kRows[kTechniqueCount] = {
    kVoltammetric,      // TECH_CV
    kVoltammetric,      // TECH_LSV
    kVoltammetric,      // TECH_SCV
    kNone,              // TECH_TAFEL
    kNone,              // TECH_CA
    kNone,              // TECH_CC
    kVoltammetric,      // TECH_DPV
    kVoltammetric,      // TECH_NPV
    kVoltammetric,      // TECH_SWV
    kVoltammetric,      // TECH_ACV
    kVoltammetric,      // TECH_SHACV
    kAmperometric,      // TECH_IT
    kNone,              // TECH_BE
    kVoltammetric,      // TECH_HMV
    kImpedance,         // TECH_IMP
    kCurrentControlled, // TECH_CP
    kCurrentControlled, // TECH_PSA
    kImpedance,         // TECH_IMPT
    kAmperometric,      // TECH_DPA
    kNone,              // TECH_TPA
    kAmperometric,      // TECH_DDPA
    kCurrentControlled, // TECH_CPCR
    kVoltammetric,      // TECH_DNPV
    kProbe,             // TECH_SECM
    kProbe,             // TECH_PAC
    kProbe,             // TECH_PSC
    kCurrentControlled, // TECH_OCPT
    kNone,              // TECH_SSF
    kImpedance,         // TECH_IMPE
    kNone,              // TECH_STEP
    kNone,              // TECH_QCM
    kNone,              // TECH_SSTEP
    kCurrentControlled, // TECH_ISTEP
    kAmperometric,      // TECH_IPAD
    kProbe,             // TECH_SPC
    kNone,              // TECH_SWG
    kNone,              // TECH_SONIC
    kNone,              // TECH_ECN
    kNone,              // TECH_SMPL
    kNone,              // TECH_SISECM
    kNone,              // TECH_LVDT
    kNone,              // TECH_FTACV
    kNone,              // TECH_ZCCC
    kNone,              // TECH_ICHRG
};
} // namespace techtraits

// The row of a technique id; an id outside 0..43 (a damaged file) has no traits.
constexpr const TechniqueTraits& TraitsOf(int32_t technique)
{
    return technique >= 0 && technique < kTechniqueCount ? techtraits::kRows[technique]
                                                         : techtraits::kNone;
}

constexpr bool IsImpedanceTechnique(int32_t t) { return TraitsOf(t).impedance; }
constexpr bool IsAmperometricTechnique(int32_t t) { return TraitsOf(t).amperometric; }
constexpr bool IsVoltammetricTechnique(int32_t t) { return TraitsOf(t).voltammetric; }
constexpr bool IsCurrentControlledTechnique(int32_t t) { return TraitsOf(t).currentControlled; }
constexpr bool IsProbeTechnique(int32_t t) { return TraitsOf(t).probe; }

// A current-against-time trace: the amperometric techniques, and TPA when it steps no
// potential (with a step its peaks lie on a potential axis).
constexpr bool IsTimeTrace(int32_t t, float incrE)
{
    return IsAmperometricTechnique(t) || (t == TECH_TPA && incrE == 0);
}
