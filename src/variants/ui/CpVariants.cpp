// Chronopotentiometry, galvanostatic charge-discharge, chronopotentiometry with current ramp
// and multi-current steps.
#include "variants/ui/VariantTable.h"

#include "variants/ui/VariantLists.h"

namespace variants {
namespace {

const char* const kCaption = "Chronopotentiometry Parameters";

// Returns a fresh catalog by value, where the other techniques share a static one. RegisterCp
// calls it once and keeps the result in a local, from which the charge catalog is also derived.
Catalog Cp()
{
    // clang-format off
    return Catalog{{
        FloatSlot("m_fCathodicCurrent", 449, "Cathodic Current (A)", -2, 2),
        FloatSlot("m_fAnodicCurrent", 450, "Anodic Current (A)", -2, 2),
        FloatSlot("m_fHighE", 149, "High E Limit (V)", -10, 10),
        FloatSlot("m_fHighEHoldTime", 1550, "High E Hold Time (sec)", 0, 100000),
        FloatSlot("m_fLowE", 150, "Low E Limit (V)", -10, 10),
        FloatSlot("m_fLowEHoldTime", 1551, "Low E Hold time (sec)", 0, 100000),
        FloatSlot("m_fCathodicTime", 524, "Cathodic Time (sec)", 0.005, 100000),
        FloatSlot("m_fAnodicTime", 525, "Anodic Time (sec)", 0.005, 100000),
        ListSlot("m_nInitPolarity", 377, "Initial Polarity", "cp polarity"),
        FloatSlot("m_fSampleInterval", 138, "Data Storage Intvl (sec)", 0.0001, 500),
        IntSlot("m_nSegments", 128, "Number of Segments", 1, 1000000),
        RadioSlot("m_nSwitchPriority", 201, "", {"Potential", "Time"}, "Current Switching Priority"),
        CheckSlot("m_bAuxRecording", 1062, "Auxiliary Signal Recording When Sample Interval >= 0.0005 s"),
        CheckSlot("m_bQcmOn", 1113, "QCM On if Sample Interval >= 0.005s"),
    }};
    // clang-format on
}

// The openers keep the switching times and the hold times in their step-time array.
const Attrs kCpNames = {{"m_fStepTime[0]", "m_fCathodicTime"},
                        {"m_fStepTime[1]", "m_fAnodicTime"},
                        {"m_fStepTime[2]", "m_fHighEHoldTime"},
                        {"m_fStepTime[3]", "m_fLowEHoldTime"}};

// The dialogs up to 150 share one catalog and differ in order and attribute overrides; 802 needs a
// second catalog because its slots have other names. Every dialog registered here carries an alias
// map that leads the openers' names to slot names.
void RegisterCp()
{
    // The m_nInitPolarity slot refers to this list by name, and 802 does so for the one below, so
    // a renamed list must be changed in both places. Position counts too: Discharge stands where
    // Cathodic does, in line with 802's alias from m_fCathodicCurrent to m_fDischargeCurrent.
    AddList("cp polarity", {"Cathodic", "Anodic"});
    AddList("charge polarity", {"Discharge", "Charge"});
    const Catalog cp = Cp();
    // Extra members are joined before or after this block. Dialogs that mix the same members
    // differently, such as 530 and 377, write their orders in full.
    const Order core = {"m_nSegments",        "m_fHighE",         "m_fLowE",
                        "m_fCathodicCurrent", "m_fAnodicCurrent", "m_fSampleInterval",
                        "m_fCathodicTime",    "m_fAnodicTime",    "m_nInitPolarity"};
    // The hold times are in this order, for 777 and 760, and in that of 802. The other dialogs
    // leave them out, although kCpNames maps them there too.
    const Order o777 = Join(
        {core, {"m_bAuxRecording", "m_nSwitchPriority", "m_fHighEHoldTime", "m_fLowEHoldTime"}});
    const Order o586 = Join({core, {"m_nSwitchPriority"}});
    // Says 0.005 s where the catalog's label says 0.0005 s, so a dialog that drops this override
    // would show a limit ten times smaller.
    const char* const aux005 = "\"Auxiliary Signal Recording When Sample Interval >= 0.005 s\"";
    const char* const cathdic = "\"Cathdic Time (sec)\"";
    // Narrows both currents from the catalog's -2..2 to -0.25..0.25 A, for 777, 586 and 377.
    const Attrs small = {{"m_fCathodicCurrent", "-0.25..0.25"},
                         {"m_fAnodicCurrent", "-0.25..0.25"}};
    Register(Variant(777, kCaption, cp, Compose(Join({o777, {"m_bQcmOn"}}), small))
                 .Aliases(kCpNames)
                 .By({12}));
    // The empty attribute map leaves the catalog's ranges and labels as they are, for instance
    // -2..2 A and a sample interval of 0.0001 to 500 s.
    Register(Variant(760, kCaption, cp, Compose(o777, {})).Aliases(kCpNames).By({4, 5, 17}));
    // Three entries are merged with the two current ranges of small. Besides kCpNames this dialog
    // has one more alias, by which m_fCathdicTime also leads to m_fCathodicTime.
    Register(Variant(586, kCaption, cp,
                     Compose(Join({{"m_bAuxRecording", "m_bQcmOn"}, o586}),
                             With(small, {{"m_fSampleInterval", "0.0001..32"},
                                          {"m_bAuxRecording", aux005},
                                          {"m_fCathodicTime", cathdic}})))
                 .Aliases(kCpNames)
                 .Alias("m_fCathdicTime", "m_fCathodicTime")
                 .By({11}));
    // Puts auxiliary recording in front of o586, without the QCM box that 586 has.
    const Order aux586 = Join({{"m_bAuxRecording"}, o586});
    // Close to 586, but with no QCM box and with the catalog's full current range, since small is
    // not merged in. It is registered without a By list.
    Register(Variant(600, kCaption, cp,
                     Compose(aux586, {{"m_fSampleInterval", "0.0001..32"},
                                      {"m_bAuxRecording", aux005},
                                      {"m_fCathodicTime", cathdic}}))
                 .Aliases(kCpNames));
    // The sample interval starts at 0.0025 s, 25 times the catalog's 0.0001 s.
    Register(
        Variant(447, "Parameters of Chronopotentiometry", cp,
                Compose(aux586, {{"m_fSampleInterval", "0.0025..32"}, {"m_bAuxRecording", aux005}}))
            .Aliases(kCpNames)
            .By({15, 19}));
    // The currents are cut to 0.01 A either way, 1/200 of the catalog's limit. The label is
    // written out because it gives 0.01 s, not the 0.005 s of aux005.
    Register(Variant(572, kCaption, cp,
                     Compose(aux586,
                             {{"m_fCathodicCurrent", "-0.01..0.01"},
                              {"m_fAnodicCurrent", "-0.01..0.01"},
                              {"m_fSampleInterval", "0.0001..32"},
                              {"m_bAuxRecording",
                               "\"Auxiliary Signal Recording When Sample Interval >= 0.01 s\""}}))
                 .Aliases(kCpNames)
                 .By({26}));
    // The two currents come last, which joining core with other parts cannot give, so the order is
    // written out. With no attributes the auxiliary box keeps the catalog's 0.0005 s label.
    Register(
        Variant(530, kCaption, cp,
                Compose({"m_bAuxRecording", "m_nSegments", "m_fHighE", "m_fLowE",
                         "m_fSampleInterval", "m_fCathodicTime", "m_fAnodicTime", "m_nInitPolarity",
                         "m_nSwitchPriority", "m_fCathodicCurrent", "m_fAnodicCurrent"},
                        {}))
            .Aliases(kCpNames)
            .By({13, 16, 20, 21, 23, 24}));
    // Takes o586 instead of aux586: there is no auxiliary box here and so no label to override for
    // it.
    Register(
        Variant(469, kCaption, cp,
                Compose(o586, {{"m_fSampleInterval", "0.0025..32"}, {"m_fCathodicTime", cathdic}}))
            .Aliases(kCpNames)
            .By({3}));
    // 377 and 150 keep the priority in a plain member their radio handlers set.
    auto priority = [](Model& m, int position) { m.Set("m_nSwitchPriority", position); };
    // On ties the handler to 201, the id of the priority slot, so a changed id must be changed in
    // both places. The handler stores the position it is given without a range check. The handler
    // and the "shown =0" attribute go together: 377 and 150 have both.
    Register(Variant(377, kCaption, cp,
                     Compose({"m_bQcmOn", "m_nInitPolarity", "m_nSegments", "m_fHighE", "m_fLowE",
                              "m_fCathodicCurrent", "m_fAnodicCurrent", "m_fSampleInterval",
                              "m_fCathodicTime", "m_fAnodicTime", "m_nSwitchPriority"},
                             With(small, {{"m_fSampleInterval", "0.0025..32"},
                                          {"m_fCathodicTime", cathdic},
                                          {"m_nSwitchPriority", "shown =0"}})))
                 .On(201, priority)
                 .Aliases(kCpNames)
                 .By({10}));
    // Shares the handler and attribute with 377, but has the catalog's current range, no QCM box,
    // and polarity after the times.
    Register(
        Variant(150, kCaption, cp,
                Compose(Join({core, {"m_nSwitchPriority"}}),
                        {{"m_fSampleInterval", "0.0025..32"}, {"m_nSwitchPriority", "shown =0"}}))
            .On(201, priority)
            .Aliases(kCpNames)
            .By({14}));

    // Four slots put new member names on control ids that Cp already uses: 449, 450, 524 and 525.
    // An order for this catalog should name the old or the new member for an id, not both; 802
    // names the new ones. m_fLowEHoldTime keeps its name and id and differs in its label.
    const Catalog charge =
        cp.With({FloatSlot("m_fDischargeCurrent", 449, "Discharging Current (A)", -3, 3),
                 FloatSlot("m_fChargeCurrent", 450, "Charging Current (A)", -3, 3),
                 FloatSlot("m_fLowEHoldTime", 1551, "Low E Hold Time (sec)", 0, 100000),
                 FloatSlot("m_fChargeTime", 524, "Charge Time (sec)", 1, 100000),
                 FloatSlot("m_fDischargeTime", 525, "Discharge Time (sec)", 1, 100000)});
    // kCpNames does not fit because the targets have other names. Step time 0 still leads to
    // control 524 and step time 1 to 525, as it does there. Times start at 1 s through the charge
    // slots, and the sample interval at 0.2 s through the override.
    Register(Variant(802, "Galvanostatic Charge-Discharge Parameters", charge,
                     Compose({"m_nSegments", "m_fHighE", "m_fLowE", "m_fChargeCurrent",
                              "m_fDischargeCurrent", "m_fSampleInterval", "m_fDischargeTime",
                              "m_fChargeTime", "m_nInitPolarity", "m_nSwitchPriority",
                              "m_fHighEHoldTime", "m_fLowEHoldTime"},
                             {{"m_fHighE", "-5..5"},
                              {"m_fLowE", "-5..5"},
                              {"m_fSampleInterval", "0.2..500"},
                              {"m_nInitPolarity", "charge polarity"}}))
                 .Aliases({{"m_fCathodicCurrent", "m_fDischargeCurrent"},
                           {"m_fAnodicCurrent", "m_fChargeCurrent"},
                           {"m_fStepTime[0]", "m_fChargeTime"},
                           {"m_fStepTime[1]", "m_fDischargeTime"},
                           {"m_fStepTime[2]", "m_fHighEHoldTime"},
                           {"m_fStepTime[3]", "m_fLowEHoldTime"},
                           {"m_fStepSampleInterval", "m_fSampleInterval"}})
                 .By({9}));
}

// The left name is the one to be translated and the right one is the slot's, as in kCpNames. The
// targets are again the edits 449 and 450.
const Attrs kRampNames = {{"m_fCathodicCurrent", "m_fInitCurrent"},
                          {"m_fAnodicCurrent", "m_fFinalCurrent"}};

// Registers two separate families: ramp dialogs on a fixed catalog, and multi-step dialogs whose
// slots, orders and aliases are generated by loops over twelve steps.
void RegisterRampAndSteps()
{
    const Catalog ramp{{
        FloatSlot("m_fInitCurrent", 449, "Initial Current (A)", -2, 2),
        FloatSlot("m_fFinalCurrent", 450, "Final Current (A)", -2, 2),
        FloatSlot("m_fScanRate", 137, "Current Scan Rate (A/s)", 1e-10, 0.1),
        FloatSlot("m_fHighE", 149, "High E Limit (V)", -10, 10),
        FloatSlot("m_fLowE", 150, "Low E Limit (V)", -10, 10),
        FloatSlot("m_fSampleInterval", 138, "Data Storage Intvl (sec)", 0.0001, 32),
    }};
    const char* const caption = "Chronopotentiometry with Current Ramp Parameters";
    // Used by 470 and 577; 186 has the two currents at the end instead.
    const Order table = {"m_fHighE",        "m_fLowE",           "m_fInitCurrent",
                         "m_fFinalCurrent", "m_fSampleInterval", "m_fScanRate"};
    // The override raises the shortest interval from the catalog's 0.0001 s to 0.002 s.
    Register(Variant(470, caption, ramp, Compose(table, {{"m_fSampleInterval", "0.002..32"}}))
                 .Aliases(kRampNames)
                 .By({3}));
    // Takes the catalog's limits unchanged. Its thirteen numbers plus the 3 of dialog 470 are the
    // fourteen of dialog 512 below.
    Register(Variant(186, caption, ramp,
                     Compose({"m_fHighE", "m_fLowE", "m_fSampleInterval", "m_fScanRate",
                              "m_fInitCurrent", "m_fFinalCurrent"},
                             {}))
                 .Aliases(kRampNames)
                 .By({4, 10, 11, 13, 14, 15, 16, 17, 19, 20, 21, 23, 24}));
    // The currents shrink from 2 to 0.005 A either way, and the scan rate moves down at both ends,
    // from 1e-10..0.1 to 1e-12..0.001 A/s.
    Register(Variant(577, caption, ramp,
                     Compose(table, {{"m_fInitCurrent", "-0.005..0.005"},
                                     {"m_fFinalCurrent", "-0.005..0.005"},
                                     {"m_fScanRate", "1e-12..0.001"}}))
                 .Aliases(kRampNames)
                 .By({26}));

    // Row k - 1 belongs to step k: the current's control id first, then the time's. The ids follow
    // no fixed stride and so are listed. Step 7, for example, has 1094 and 1096, while 1095
    // between them is the sample interval edit.
    const int ids[12][2] = {{1076, 1072}, {1077, 1075}, {1080, 1081}, {1084, 1085},
                            {1088, 1089}, {1092, 1093}, {1094, 1096}, {1097, 1098},
                            {1099, 1100}, {1101, 1102}, {1103, 1104}, {1105, 1106}};
    Catalog steps;
    Order currents, times;
    // A pass adds the two slots of a step and the same two names to the orders, which keeps
    // catalog and orders in agreement. For k = 1 it makes m_fStepCurrent1 on 1076 and m_fStepTime1
    // on 1072, both in group "Step 1". More steps would need more rows in ids.
    for (int k = 1; k <= 12; ++k) {
        const std::string n = std::to_string(k);
        const std::string group = "Step " + n;
        steps.slots.push_back(
            FloatSlot("m_fStepCurrent" + n, ids[k - 1][0], "Step " + n + " (A)", -2, 2, group));
        // The first step must last at least 0.001 s; steps 2 to 12 may be set to 0.
        steps.slots.push_back(FloatSlot("m_fStepTime" + n, ids[k - 1][1], "Step Time (s)",
                                        k == 1 ? 0.001 : 0, 10000, group));
        currents.push_back("m_fStepCurrent" + n);
        times.push_back("m_fStepTime" + n);
    }
    // With hands back the extended catalog, so the result is assigned to steps again. m_nSegments
    // counts cycles in these dialogs, and the sample interval sits on 1095, not on the 138 of the
    // other catalogs.
    steps = steps.With({FloatSlot("m_fHighE", 149, "High E Limit (V)", -10, 10),
                        FloatSlot("m_fLowE", 150, "Low E Limit (V)", -10, 10),
                        IntSlot("m_nSegments", 128, "No. of Cycles", 1, 10000),
                        FloatSlot("m_fSampleInterval", 1095, "Smpl Intv (s)", 0.0001, 1)});
    Attrs stepNames;
    // Leads m_fStepI1 to m_fStepCurrent1 and so on up to 12. The step times get no alias.
    for (int k = 1; k <= 12; ++k)
        stepNames["m_fStepI" + std::to_string(k)] = "m_fStepCurrent" + std::to_string(k);
    const char* const istep = "Multi-Current Steps Parameters";
    // The times stand before the currents here, whereas 573 has the currents first.
    Register(Variant(512, istep, steps,
                     Compose(Join({{"m_nSegments"},
                                   times,
                                   {"m_fSampleInterval", "m_fHighE", "m_fLowE"},
                                   currents}),
                             {}))
                 .Aliases(stepNames)
                 .By({3, 4, 10, 11, 13, 14, 15, 16, 17, 19, 20, 21, 23, 24}));
    Attrs narrow;
    // Cuts the twelve currents from -2..2 to -0.01..0.01 A; the times have no entry and keep their
    // slot ranges.
    for (const std::string& c : currents) narrow[c] = "-0.01..0.01";
    Register(Variant(573, istep, steps,
                     Compose(Join({{"m_nSegments"},
                                   currents,
                                   times,
                                   {"m_fSampleInterval", "m_fHighE", "m_fLowE"}}),
                             narrow))
                 .Aliases(stepNames)
                 .By({26}));
}

} // namespace

// The two calls do not depend on each other: the lists added by RegisterCp are not used by the
// ramp or step slots.
void RegisterCpVariants()
{
    RegisterCp();
    RegisterRampAndSteps();
}

} // namespace variants
