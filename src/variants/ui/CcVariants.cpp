// Chronocoulometry: the eight-electrode and single-electrode forms, the charge scales.
#include "variants/ui/VariantTable.h"

namespace variants {
namespace {

const char* const kCaption = "Chronocoulometry Parameters";

// Built on first use and shared. It has no polarity slot, so the orders in this file leave
// m_nInitPolarity out, unlike the amperometry ones.
const Catalog& Cc()
{
    // These ranges are in effect for 684 and 842, whose attributes cover nothing but electrode
    // potentials: changing a step, pulse or interval limit here changes both dialogs.
    static const Catalog c{{
        FloatSlot("m_fInitE", 134, "Init E (V)", -10, 10),
        FloatSlot("m_fFinalE", 135, "Final E (V)", -10, 10),
        IntSlot("m_nSegments", 128, "Number of Steps", 1, 320),
        FloatSlot("m_fPulseWidth", 152, "Pulse Width (sec)", 0.0001, 1000),
        FloatSlot("m_fSampleInterval", 138, "Sample Interval (sec)", 0.000001, 50),
        FloatSlot("m_fQuietTime", 139, "Quiet Time (sec)", 0, 100000),
        ListSlot("m_nSensIndex", 321, "Sensitivity (A/V)", "S1"),
    }};
    return c;
}

// 185 and 351 use the same seven members in other sequences and therefore spell out their own
// orders.
const Order kC = {"m_nSegments",  "m_fFinalE",         "m_fInitE",    "m_fPulseWidth",
                  "m_fQuietTime", "m_fSampleInterval", "m_nSensIndex"};

// The potentials, steps, pulse width, sample interval and list of a single-electrode dialog.
Variant One(int id, const Order& order, const char* potential, const char* steps,
            const char* pulseWidth, const char* interval, const char* list,
            const char* caption = kCaption)
{
    // The one potential range goes to both m_fInitE and m_fFinalE. Quiet time has no entry and
    // keeps the catalog's 0 to 100000 s. The list text is passed on whole, so it can carry a label
    // after the list name, as in 513.
    return Variant(id, caption, Cc(),
                   Compose(order, {{"m_fInitE", potential},
                                   {"m_fFinalE", potential},
                                   {"m_nSegments", steps},
                                   {"m_fPulseWidth", pulseWidth},
                                   {"m_fSampleInterval", interval},
                                   {"m_nSensIndex", list}}));
}

} // namespace

// The eight-electrode dialogs call Variant and Compose directly because they need other catalogs
// than the one built into One; the single-electrode dialogs go through One.
void RegisterCcVariants()
{
    const Order on = {"m_bE2On", "m_bE3On", "m_bE4On", "m_bE5On", "m_bE6On", "m_bE7On", "m_bE8On"};
    const Order steps = {"m_bE2Scan", "m_bE3Scan", "m_bE4Scan", "m_bE5Scan",
                         "m_bE6Scan", "m_bE7Scan", "m_bE8Scan"};
    // Electrode 7's list precedes electrode 6's, so a counting loop like the one for the
    // potentials below would not give this order.
    const Order sens = {"m_nSensIndex",  "m_nSensIndex2", "m_nSensIndex3",
                        "m_nSensIndex4", "m_nSensIndex5", "m_nSensIndex7",
                        "m_nSensIndex6", "m_nSensIndex8", "m_nSegments"};
    Order potentials;
    // Yields seven names, m_fE2Potential to m_fE8Potential. There is no m_fE1Potential: tail
    // brings m_fInitE and m_fFinalE instead.
    for (int k = 2; k <= 8; ++k) potentials.push_back("m_fE" + std::to_string(k) + "Potential");
    const Order tail = {"m_fInitE",      "m_fFinalE",        "m_fQuietTime", "m_fSampleInterval",
                        "m_fPulseWidth", "m_nMultiScanMode", "m_bE1On"};
    // Parts are appended in the order given and repeats are kept. The lambda captures nothing and
    // serves the single-electrode dialog 334 as well.
    auto join = [](std::initializer_list<Order> parts) {
        Order o;
        for (const Order& p : parts) o.insert(o.end(), p.begin(), p.end());
        return o;
    };
    // wide sets nothing but the electrode potentials, while narrow goes on to override five more
    // members for dialog 436.
    std::map<std::string, std::string> wide, narrow;
    for (const std::string& p : potentials) {
        wide[p] = "-10..10";
        narrow[p] = "-2..2";
    }
    // The main potentials get a wider range than the -2..2 that the loop gave electrodes 2 to 8.
    narrow["m_fInitE"] = narrow["m_fFinalE"] = "-3.276..3.276";
    narrow["m_nSegments"] = "1..32";
    narrow["m_fSampleInterval"] = "0.00002..50";
    narrow["m_fPulseWidth"] = "0.001..1000";
    const Catalog eight = Cc().With(EightElectrodes("Step"));
    Register(
        Variant(684, kCaption, eight,
                Compose(join({on, steps, sens, potentials, tail, {"m_bIndependentCell"}}), wide))
            .ElectrodeToggles(8)
            .By({2}));
    Register(Variant(436, "Parameters for Chronocoulometry", eight,
                     Compose(join({on, steps, sens, potentials, tail}), narrow))
                 .ElectrodeToggles(8)
                 .By({1}));
    // Step boxes, lists and potentials stop at electrode 4, which is why ElectrodeToggles gets 4;
    // electrodes 5 to 8 keep their on boxes and add AC coupling and gain. wide still holds ranges
    // for the potentials of electrodes 5 to 8, which this order does not name.
    Register(
        Variant(842, kCaption, Cc().With(EightElectrodesGain("Step")),
                Compose(join({on,
                              {"m_bE2Scan", "m_bE3Scan", "m_bE4Scan", "m_nSensIndex",
                               "m_nSensIndex2", "m_nSensIndex3", "m_nSensIndex4", "m_nSegments",
                               "m_fE2Potential", "m_fE3Potential", "m_fE4Potential"},
                              tail,
                              {"m_bIndependentCell", "m_bE5AcCoupling", "m_bE5Gain10",
                               "m_bE6AcCoupling", "m_bE6Gain10", "m_bE7AcCoupling", "m_bE7Gain10",
                               "m_bE8AcCoupling", "m_bE8Gain10"}}),
                        wide))
            .ElectrodeToggles(4)
            .By({8}));

    Register(One(455, kC, "-10..10", "1..320", "0.001..1000", "0.00002..10", "S8").By({3}));
    Register(One(486, kC, "-2..2", "1..320", "0.001..1000", "0.00005..10", "S1").By({6}));
    Register(One(606, kC, "-2.4..2.4", "1..320", "0.001..1000", "0.0001..10", "S4").By({7}));
    Register(One(139, kC, "-10..10", "1..2", "0.0001..1000", "0.000003..10", "S3").By({14}));
    // One dialog serves four numbers with two lists: case 0 gives S3 and kOtherwise covers the
    // remaining cases with S7. The S3 passed to One agrees with case 0. m_nSensScale has no slot
    // in Cc and is marked plain.
    Register(One(334, join({kC, {"m_nSensScale plain"}}), "-10..10", "1..320", "0.0001..1000",
                 "0.000002..10", "S3")
                 .ListsBy(321, {{0, "S3"}, {vnk::ui::kOtherwise, "S7"}})
                 .By({4, 10, 11, 15}));
    // S16 names the list, and the quoted text after it takes the place of the catalog's A/V label.
    Register(One(513, kC, "-10..10", "1..320", "0.0001..1000", "0.000002..10",
                 "S16 \"Sensitivity (C or A/V)\"", "Parameters for Chronocoulometry")
                 .By({16, 20}));
    Register(One(185,
                 {"m_fFinalE", "m_fInitE", "m_fPulseWidth", "m_fQuietTime", "m_fSampleInterval",
                  "m_nSegments", "m_nSensIndex"},
                 "-10..10", "1..2", "0.0001..1000", "0.000003..10", "S5")
                 .By({18}));
    Register(One(351,
                 {"m_nSensIndex", "m_nSegments", "m_fFinalE", "m_fPulseWidth", "m_fQuietTime",
                  "m_fSampleInterval", "m_fInitE"},
                 "-10..10", "1..320", "0.0001..1000", "0.000002..10", "S3")
                 .By({19}));
    Register(One(184, kC, "-2..2", "1..2", "0.1..1000", "0.005..10", "S6").By({22}));
    // Steps stop at 2 here, although the amperometry dialogs for 25 allow 320.
    Register(One(308, kC, "-3.275..3.275", "1..2", "0.1..1000", "0.005..10", "S2").By({25}));
    Register(One(558, kC, "-10..10", "1..320", "0.001..1000", "0.00002..10",
                 "S18 \"Sensitivity (C or A/V)\"")
                 .By({26}));
}

} // namespace variants
