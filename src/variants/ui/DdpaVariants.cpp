// Integrated pulsed amperometric detection and double differential pulse amperometry.
#include "variants/ui/VariantTable.h"

namespace variants {
namespace {

void RegisterIpad()
{
    struct Step {
        const char* group;
        const char* e;
        int eId;
        const char* eLabel;
        const char* t;
        int tId;
        const char* tLabel;
        double tMin;
    };
    const Step steps[] = {{"Step 1: Start", "m_fStartE", 1076, "Start E (V)", "m_fStartTime", 1072,
                           "Hold Time (s)", 0.05},
                          {"Step 2: Forward Scan", "m_fPeakE", 1077, "Peak E (V)",
                           "m_fForwardScanTime", 1075, "Scan Time (s)", 0.15},
                          {"Step 3: Reverse Scan", "m_fReturnE", 1080, "Return E (V)",
                           "m_fReverseScanTime", 1081, "Scan Time (s)", 0.15},
                          {"Step 4: Hold", "m_fHoldE", 1084, "Hold E (V)", "m_fHoldTime", 1085,
                           "Hold Time (s)", 0.05},
                          {"Step 5: Oxidation", "m_fOxdE", 1088, "Oxd E (V)", "m_fOxdTime", 1089,
                           "Oxd Time (s)", 0.05},
                          {"Step 6: Reduction", "m_fRedE", 1092, "Red E (V)", "m_fRedTime", 1093,
                           "Red Time (s)", 0.05}};
    Catalog c;
    Order potentials, times;
    for (const Step& s : steps) {
        c.slots.push_back(FloatSlot(s.e, s.eId, s.eLabel, -3.276, 3.276, s.group));
        c.slots.push_back(FloatSlot(s.t, s.tId, s.tLabel, s.tMin, 1, s.group));
        potentials.push_back(s.e);
        times.push_back(s.t);
    }
    c = c.With({IntSlot("m_nSegments", 128, "No. of Cycles", 5, 65535),
                FloatSlot("m_fQuietTime", 139, "Quiet Time (sec)", 0, 100000),
                ListSlot("m_nScalesIndex", 377, "Scales during Run", "scales"),
                ListSlot("m_nSensIndex", 321, "Sensitivity (A/V)", "S3")});
    Order order = {"m_nSegments"};
    order.insert(order.end(), potentials.begin(), potentials.end());
    order.insert(order.end(), times.begin(), times.end());
    for (const char* m : {"m_nSensIndex", "m_fQuietTime", "m_nScalesIndex"}) order.push_back(m);
    Register(Variant(515, "Parameters for Integrated Pulsed Amperometric Detection", c,
                     Compose(order, {}))
                 .Alias("m_fInitE", "m_fStartE")
                 .Alias("m_fHoldTime1", "m_fStartTime")
                 .Alias("m_fScanTime1", "m_fForwardScanTime")
                 .Alias("m_fScanTime2", "m_fReverseScanTime")
                 .Alias("m_fHoldTime2", "m_fHoldTime")
                 .By({15, 16, 20}));
}

void RegisterDdpa()
{
    const char* const first = "First DPA";
    const char* const second = "Second DPA";
    const Catalog c{{
        FloatSlot("m_fCleaningE", 531, "Cleaning E1 (V)", -10, 10, first),
        FloatSlot("m_fCleaningTime", 524, "Cleaning Time (sec)", 0, 32, first),
        FloatSlot("m_fPulseE1", 522, "Pulse E1 (V)", -10, 10, first),
        FloatSlot("m_fPulseT1", 525, "Pulse T1 (sec)", 0.01, 32, first),
        FloatSlot("m_fPulseE2", 535, "Pulse E2 (V)", -10, 10, first),
        FloatSlot("m_fPulseT2", 526, "Pulse T2 (sec)", 0.01, 32, first),
        CheckSlot("m_bOpenCircuit", 450, "Open Circuit during Cleaning", first),
        FloatSlot("m_fCleaningE2", 532, "Cleaning E2 (V)", -10, 10, second),
        FloatSlot("m_fCleaningTime2", 527, "Cleaning Time (sec)", 0, 32, second),
        FloatSlot("m_fPulseE3", 523, "Pulse E3 (V)", -10, 10, second),
        FloatSlot("m_fPulseT3", 528, "Pulse T3 (sec)", 0.01, 32, second),
        FloatSlot("m_fPulseE4", 536, "Pulse E4 (V)", -10, 10, second),
        FloatSlot("m_fPulseT4", 529, "Pulse T4 (sec)", 0.01, 32, second),
        CheckSlot("m_bOpenCircuit2", 452, "Open Circuit during Cleaning", second),
        FloatSlot("m_fInitE", 134, "Init E (V)", -10, 10),
        IntSlot("m_nSegments", 128, "Number of Cycles", 10, 100000),
        FloatSlot("m_fRunTime", 158, "Running Time (sec)", 1, 100000),
        FloatSlot("m_fQuietTime", 139, "Quiet Time (sec)", 0, 100000),
        ListSlot("m_nScalesIndex", 377, "Scales during Run", "scales"),
        ListSlot("m_nSensIndex", 321, "Sensitivity (A/V)", "S3"),
        CheckSlot("m_bExtTrigger", 450, "External Trigger Start"),
    }};
    const Order a = {"m_bOpenCircuit", "m_bOpenCircuit2", "m_nSegments",      "m_fCleaningE",
                     "m_fPulseE1",     "m_fPulseE2",      "m_fCleaningE2",    "m_fPulseE3",
                     "m_fPulseE4",     "m_fInitE",        "m_fQuietTime",     "m_fCleaningTime",
                     "m_fPulseT1",     "m_fPulseT2",      "m_fCleaningTime2", "m_fPulseT3",
                     "m_fPulseT4",     "m_nSensIndex",    "m_nScalesIndex"};
    const Order cOrder = {"m_fCleaningE",     "m_fPulseE1",      "m_fPulseE2", "m_fCleaningE2",
                          "m_fPulseE3",       "m_fPulseE4",      "m_fInitE",   "m_fQuietTime",
                          "m_fRunTime",       "m_fCleaningTime", "m_fPulseT1", "m_fPulseT2",
                          "m_fCleaningTime2", "m_fPulseT3",      "m_fPulseT4", "m_nSensIndex",
                          "m_nScalesIndex"};
    auto ranges = [](const char* pot, const char* clean, const char* pulse, const char* list) {
        Attrs r;
        for (const char* m : {"m_fCleaningE", "m_fPulseE1", "m_fPulseE2", "m_fCleaningE2",
                              "m_fPulseE3", "m_fPulseE4", "m_fInitE"})
            r[m] = pot;
        r["m_fCleaningTime"] = r["m_fCleaningTime2"] = clean;
        for (const char* m : {"m_fPulseT1", "m_fPulseT2", "m_fPulseT3", "m_fPulseT4"}) r[m] = pulse;
        r["m_nSensIndex"] = list;
        return r;
    };
    auto named = [](Variant& v) -> Variant& {
        return v.Alias("m_fCleaningE1", "m_fCleaningE")
            .Alias("m_fCleaningTime1", "m_fCleaningTime")
            .Alias("m_bOpenCircuit1", "m_bOpenCircuit");
    };
    auto circuits = [](Variant& v) -> Variant& {
        return v.Toggle(450, {531}, false).Toggle(452, {532}, false);
    };
    Order o191 = a;
    o191.push_back("m_nSensScale plain");
    Variant v191(191, "Double Differential Pulse Amperometry", c, Compose(o191, {}));
    v191.ListsBy(321, {{0, "S3"}, {vnk::ui::kOtherwise, "S7"}}).By({4, 10, 11, 14, 15, 16, 19, 20});
    Register(circuits(named(v191)));
    Variant v456(456, "Double Differential Pulse Amperometry Parameters", c,
                 Compose(a, {{"m_nSensIndex", "S8"}}));
    Register(circuits(named(v456)).By({3}));
    // Dialog 569 has the open-circuit boxes of dialogs 191 and 456 without their handlers: it
    // gets the same toggles.
    Order o569 = a;
    o569.push_back("m_bExtTrigger");
    Variant v569(569, "Double Differential Pulse Amperometry", c,
                 Compose(o569, {{"m_nSensIndex", "S2"}, {"m_bExtTrigger", "#451"}}));
    Register(circuits(named(v569)).By({26}));
    Variant v494(494, "Parameters for Double Differential Pulse Amperometry", c,
                 Compose(cOrder, ranges("-2..2", "0..20", "0.01..20", "S1")));
    // clang-format off
    const std::map<std::string, std::string> arrays = {
        {"m_fStepE[0]", "m_fCleaningE"},       {"m_fStepE[1]", "m_fPulseE1"},       {"m_fStepE[2]", "m_fPulseE2"},
        {"m_fStepE[3]", "m_fCleaningE2"},      {"m_fStepE[4]", "m_fPulseE3"},       {"m_fStepE[5]", "m_fPulseE4"},
        {"m_fStepTime[0]", "m_fCleaningTime"}, {"m_fStepTime[1]", "m_fPulseT1"},    {"m_fStepTime[2]", "m_fPulseT2"},
        {"m_fStepTime[3]", "m_fCleaningTime2"}, {"m_fStepTime[4]", "m_fPulseT3"},   {"m_fStepTime[5]", "m_fPulseT4"}};
    // clang-format on
    Register(named(v494).Aliases(arrays).By({6}));
    Variant v625(625, "Double Differential Pulse Amperometry Parameters", c,
                 Compose(cOrder, ranges("-2.4..2.4", "0..20", "0.01..20", "S4")));
    Register(named(v625).Aliases(arrays).By({7}));
    Order o192 = cOrder;
    o192.insert(o192.end() - 2, "m_bExtTrigger");
    Variant v192(192, "Double Differential Pulse Amperometry Parameters", c,
                 Compose(o192, ranges("-2..2", "0..32", "0.01..32", "S6")));
    Register(named(v192).Aliases(arrays).By({22}));
    Order o316 = {"m_bExtTrigger"};
    o316.insert(o316.end(), cOrder.begin(), cOrder.end());
    Variant v316(316, "Double Differential Pulse Amperometry Parameters", c,
                 Compose(o316, ranges("-3.275..3.275", "0..32", "0.01..32", "S2")));
    Register(named(v316).Aliases(arrays).By({25}));
}

} // namespace

void RegisterDdpaVariants()
{
    RegisterIpad();
    RegisterDdpa();
}

} // namespace variants
