// Differential pulse amperometry: the eight-electrode and single-electrode forms (the two
// number the same fields differently).
#include "variants/ui/VariantTable.h"

namespace variants {
namespace {

// The fields with the ids of one form: cleaning time, pulse E1, T1, E2, T2.
Catalog Dpa(int cleaningTime, int e1, int t1, int e2, int t2)
{
    return Catalog{{
        FloatSlot("m_fInitE", 134, "Initial E (V)", -10, 10),
        FloatSlot("m_fCleaningE", 531, "Cleaning E (V)", -10, 10),
        FloatSlot("m_fCleaningTime", cleaningTime, "Cleaning Time (sec)", 0, 32),
        FloatSlot("m_fPulseE1", e1, "Pulse E1 (V)", -10, 10),
        FloatSlot("m_fPulseT1", t1, "Pulse T1 (sec)", 0.01, 32),
        FloatSlot("m_fPulseE2", e2, "Pulse E2 (V)", -10, 10),
        FloatSlot("m_fPulseT2", t2, "Pulse T2 (sec)", 0.01, 32),
        FloatSlot("m_fRunTime", 158, "Running Time (sec)", 10, 100000),
        IntSlot("m_nSegments", 128, "Number of Cycles", 1, 100000),
        FloatSlot("m_fQuietTime", 139, "Quiet Time (sec)", 0, 100000),
        ListSlot("m_nScalesIndex", 377, "Scales during Run", "scales"),
        ListSlot("m_nSensIndex", 321, "Sensitivity (A/V)", "S1"),
        CheckSlot("m_bOpenCircuit", 450, "Open Circuit during Cleaning"),
        CheckSlot("m_bExtTrigger", 450, "External Trigger Start"),
    }};
}

// The openers keep the cleaning step and the pulses in their step arrays (the eight-electrode
// series the pulse potentials in their window limits).
Variant& Steps(Variant& v, bool eight)
{
    v.Alias("m_fStepE[0]", "m_fCleaningE")
        .Alias("m_fStepTime[0]", "m_fCleaningTime")
        .Alias("m_fStepTime[1]", "m_fPulseT1")
        .Alias("m_fStepTime[2]", "m_fPulseT2");
    if (eight) return v.Alias("m_fHighE", "m_fPulseE1").Alias("m_fLowE", "m_fPulseE2");
    return v.Alias("m_fStepE[1]", "m_fPulseE1").Alias("m_fStepE[2]", "m_fPulseE2");
}

} // namespace

void RegisterDpaVariants()
{
    const char* const caption = "Differential Pulse Amperometry Parameters";
    const char* const forDpa = "Parameters for Differential Pulse Amperometry";
    const Catalog eightIds = Dpa(534, 537, 538, 539, 540);
    const Order on = {"m_bE2On", "m_bE3On", "m_bE4On", "m_bE5On", "m_bE6On", "m_bE7On", "m_bE8On"};
    const Order steps = {"m_bE2Scan", "m_bE3Scan", "m_bE4Scan", "m_bE5Scan",
                         "m_bE6Scan", "m_bE7Scan", "m_bE8Scan"};
    const Order sens = {"m_nSensIndex",  "m_nSensIndex2", "m_nSensIndex3",
                        "m_nSensIndex4", "m_nSensIndex5", "m_nSensIndex7",
                        "m_nSensIndex6", "m_nSensIndex8", "m_fCleaningE"};
    Order potentials;
    for (int k = 2; k <= 8; ++k) potentials.push_back("m_fE" + std::to_string(k) + "Potential");
    const Order tail = {"m_fInitE",       "m_fPulseE1",      "m_fPulseE2", "m_fQuietTime",
                        "m_fRunTime",     "m_fCleaningTime", "m_fPulseT1", "m_fPulseT2",
                        "m_nScalesIndex", "m_bE1On"};
    Attrs narrow;
    for (const std::string& p : potentials) narrow[p] = "-2..2";
    for (const char* m : {"m_fCleaningE", "m_fInitE", "m_fPulseE1", "m_fPulseE2"})
        narrow[m] = "-3.276..3.276";
    narrow["m_fPulseT1"] = narrow["m_fPulseT2"] = "0.03..32";
    Register(Steps(Variant(689, caption, eightIds.With(EightElectrodes("Step", "Step Mode")),
                           Compose(Join({on,
                                         steps,
                                         sens,
                                         potentials,
                                         tail,
                                         {"m_nMultiScanMode", "m_bIndependentCell"}}),
                                   {}))
                       .ElectrodeToggles(8)
                       .By({2}),
                   true));
    Register(Steps(Variant(442, forDpa, eightIds.With(EightElectrodes("Step", "Step Mode")),
                           Compose(Join({on, steps, sens, potentials, tail}), narrow))
                       .ElectrodeToggles(8)
                       .By({1}),
                   true));
    Register(Steps(
        Variant(844, caption, eightIds.With(EightElectrodesGain("Step", "Step Mode")),
                Compose(Join({on,
                              {"m_bE2Scan", "m_bE3Scan", "m_bE4Scan", "m_nSensIndex",
                               "m_nSensIndex2", "m_nSensIndex3", "m_nSensIndex4", "m_fCleaningE",
                               "m_fE2Potential", "m_fE3Potential", "m_fE4Potential"},
                              tail,
                              {"m_nMultiScanMode", "m_bIndependentCell", "m_bE5AcCoupling",
                               "m_bE5Gain10", "m_bE6AcCoupling", "m_bE6Gain10", "m_bE7AcCoupling",
                               "m_bE7Gain10", "m_bE8AcCoupling", "m_bE8Gain10"}}),
                        {}))
            .ElectrodeToggles(4)
            .By({8}),
        true));

    const Catalog one = Dpa(524, 522, 525, 535, 526);
    const Order o457 = {"m_bOpenCircuit", "m_nSegments", "m_fCleaningE", "m_fPulseE1",
                        "m_fPulseE2",     "m_fInitE",    "m_fQuietTime", "m_fCleaningTime",
                        "m_fPulseT1",     "m_fPulseT2",  "m_nSensIndex", "m_nScalesIndex"};
    Register(Variant(457, caption, one, Compose(o457, {{"m_nSensIndex", "S8"}}))
                 .Toggle(450, {531}, false)
                 .By({3}));
    Register(Variant(194, caption, one,
                     Compose(Join({o457, {"m_nSensScale plain"}}), {{"m_nSegments", "10..100000"}}))
                 .ListsBy(321, {{0, "S3"}, {vnk::ui::kOtherwise, "S7"}})
                 .Toggle(450, {531}, false)
                 .By({4, 10, 11, 14, 15, 16, 19, 20}));
    // Dialog 568 has the open-circuit box of dialogs 194 and 457 without its handler: it gets
    // the same toggle.
    Register(Variant(568, caption, one,
                     Compose(Join({o457, {"m_bExtTrigger"}}), {{"m_nSegments", "10..100000"},
                                                               {"m_nSensIndex", "S2"},
                                                               {"m_bExtTrigger", "#451"}}))
                 .Toggle(450, {531}, false)
                 .By({26}));
    const Order o493 = {"m_fCleaningE", "m_fPulseE1",   "m_fPulseE2",      "m_fInitE",
                        "m_fQuietTime", "m_fRunTime",   "m_fCleaningTime", "m_fPulseT1",
                        "m_fPulseT2",   "m_nSensIndex", "m_nScalesIndex"};
    Attrs r493;
    for (const char* m : {"m_fCleaningE", "m_fPulseE1", "m_fPulseE2", "m_fInitE"})
        r493[m] = "-2..2";
    r493 = With(
        r493,
        {{"m_fCleaningTime", "0..20"}, {"m_fPulseT1", "0.01..20"}, {"m_fPulseT2", "0.01..20"}});
    Register(Steps(Variant(493, forDpa, one, Compose(o493, r493)).By({6}), false));
    Register(Steps(
        Variant(624, caption, one, Compose(o493, With(r493, {{"m_nSensIndex", "S4"}}))).By({7}),
        false));
    Attrs r195;
    for (const char* m : {"m_fCleaningE", "m_fPulseE1", "m_fPulseE2", "m_fInitE"})
        r195[m] = "-2..2";
    r195["m_nSensIndex"] = "S6";
    Register(Variant(195, caption, one, Compose(Join({{"m_bExtTrigger"}, o493}), r195)).By({22}));
    for (const char* m : {"m_fCleaningE", "m_fPulseE1", "m_fPulseE2", "m_fInitE"})
        r195[m] = "-3.275..3.275";
    r195["m_nSensIndex"] = "S2";
    Register(Variant(315, caption, one, Compose(Join({{"m_bExtTrigger"}, o493}), r195)).By({25}));
}

} // namespace variants
