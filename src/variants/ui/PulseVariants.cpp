// Differential pulse and differential normal pulse voltammetry.
#include "variants/ui/VariantTable.h"

namespace variants {
namespace {

// Builds and registers the parameter dialogs of two pulse techniques, one Variant per dialog
// number. Pulse() holds the slots both techniques start from, and With() derives catalogs with
// electrode blocks or changed slots from it. An Order names the members a dialog uses, an Attrs
// map carries the texts that differ per dialog, and Compose() joins the two before Register()
// takes the Variant. Members are tied together by name strings alone, so the compiler does not
// notice a name spelt differently in a slot, an Order and an Attrs map. RegisterPulseVariants() is
// the way in and runs both registration functions.
const Catalog& Pulse()
{
    // Built on the first call and shared after that. Callers get a const reference, so a technique
    // that needs other slots makes its own Catalog through With(). Having a slot here does not
    // mean a dialog uses it: no Order in RegisterDpv() names m_fPulseWidth2 or m_bOpenCircuit.
    static const Catalog c{{
        FloatSlot("m_fInitE", 134, "Init E (V)", -10, 10),
        FloatSlot("m_fFinalE", 135, "Final E (V)", -10, 10),
        FloatSlot("m_fIncrE", 153, "Incr E (V)", 0.001, 0.05),
        FloatSlot("m_fAmplitude", 154, "Amplitude (V)", -0.5, 0.5),
        FloatSlot("m_fPulseWidth", 152, "Pulse Width (sec)", 0.001, 10),
        FloatSlot("m_fPulseWidth2", 540, "2nd Pulse Width (sec)", 0.01, 10),
        FloatSlot("m_fSampleWidth", 155, "Sampling Width (sec)", 0.0001, 10),
        FloatSlot("m_fPulsePeriod", 156, "Pulse Period (sec)", 0.005, 50),
        FloatSlot("m_fQuietTime", 139, "Quiet Time (sec)", 0, 100000),
        ListSlot("m_nSensIndex", 321, "Sensitivity (A/V)", "S1"),
        CheckSlot("m_bOpenCircuit", 450, "Open Circuit at Initial E"),
    }};
    return c;
}

const char* const kDpv = "Differential Pulse Voltammetry Parameters";

void RegisterDpv()
{
    const Order on = {"m_bE2On", "m_bE3On", "m_bE4On", "m_bE5On", "m_bE6On", "m_bE7On", "m_bE8On"};
    const Order scans = {"m_bE2Scan", "m_bE3Scan", "m_bE4Scan", "m_bE5Scan",
                         "m_bE6Scan", "m_bE7Scan", "m_bE8Scan"};
    // Entry 7 stands before entry 6, so this list cannot come from a counting loop as the
    // potentials do.
    const Order sens = {"m_nSensIndex",  "m_nSensIndex2", "m_nSensIndex3", "m_nSensIndex4",
                        "m_nSensIndex5", "m_nSensIndex7", "m_nSensIndex6", "m_nSensIndex8"};
    Order potentials;
    // Yields m_fE2Potential to m_fE8Potential; the first electrode has no such member because its
    // potentials are m_fInitE and m_fFinalE.
    for (int k = 2; k <= 8; ++k) potentials.push_back("m_fE" + std::to_string(k) + "Potential");
    const Order pulse = {"m_fAmplitude", "m_fFinalE",      "m_fInitE",
                         "m_fIncrE",     "m_fPulsePeriod", "m_fPulseWidth",
                         "m_fQuietTime", "m_fSampleWidth", "m_bE1On"};
    // Attributes for dialog 437 only. The loop gives the seven electrode potentials one range,
    // then With() lays the five pulse members over them.
    Attrs narrow;
    for (const std::string& p : potentials) narrow[p] = "-2..2";
    narrow = With(narrow, {{"m_fInitE", "-3.276..3.276"},
                           {"m_fFinalE", "-3.276..3.276"},
                           {"m_fPulsePeriod", "0.01..50"},
                           {"m_fPulseWidth", "0.005..10"},
                           {"m_fSampleWidth", "0.002..10"}});
    const Catalog eight = Pulse().With(EightElectrodes());
    // Same members as dialog 437 plus the scan mode and the independent cell check box, and with
    // no attributes of its own, where 437 passes narrow.
    Register(Variant(681, kDpv, eight,
                     Compose(Join({on,
                                   scans,
                                   sens,
                                   potentials,
                                   pulse,
                                   {"m_nMultiScanMode", "m_bIndependentCell"}}),
                             {}))
                 .ElectrodeToggles(8)
                 .By({2}));
    Register(Variant(437, kDpv, eight, Compose(Join({on, scans, sens, potentials, pulse}), narrow))
                 .ElectrodeToggles(8)
                 .By({1}));
    // The members are spelt out because the electrodes are not alike: 2 to 4 have scan and
    // potential members, while 5 to 8 have gain and AC coupling instead. The On list still runs to
    // electrode 8, but ElectrodeToggles gets 4.
    Register(
        Variant(845, "Differential Pulse Voltammetry Parametes",
                Pulse().With(EightElectrodesGain()),
                Compose(Join({on,
                              {"m_bE2Scan", "m_bE3Scan", "m_bE4Scan", "m_nSensIndex",
                               "m_nSensIndex2", "m_nSensIndex3", "m_nSensIndex4", "m_fE2Potential",
                               "m_fE3Potential", "m_fE4Potential"},
                              pulse,
                              {"m_nMultiScanMode", "m_bIndependentCell", "m_bE5AcCoupling",
                               "m_bE5Gain10", "m_bE6AcCoupling", "m_bE6Gain10", "m_bE7AcCoupling",
                               "m_bE7Gain10", "m_bE8AcCoupling", "m_bE8Gain10"}}),
                        {}))
            .ElectrodeToggles(4)
            .By({8}));

    const Order a = {"m_fAmplitude", "m_fFinalE",      "m_fInitE",
                     "m_fIncrE",     "m_fPulsePeriod", "m_fPulseWidth",
                     "m_fQuietTime", "m_fSampleWidth", "m_nSensIndex"};
    // Same nine members as a, with the last two swapped. The sampling width must stay last, since
    // c is made by cutting off the final entry.
    const Order b = {"m_fAmplitude", "m_fFinalE",      "m_fInitE",
                     "m_fIncrE",     "m_fPulsePeriod", "m_fPulseWidth",
                     "m_fQuietTime", "m_nSensIndex",   "m_fSampleWidth"};
    const Order c(b.begin(), b.end() - 1);
    // The second-electrode counterpart of b. Here too m_fSampleWidth must stay last, because e is
    // d without its final entry.
    const Order d = {"m_bE2On",       "m_bE2Scan",    "m_fAmplitude", "m_fE2Potential",
                     "m_fFinalE",     "m_fInitE",     "m_fIncrE",     "m_fPulsePeriod",
                     "m_fPulseWidth", "m_fQuietTime", "m_nSensIndex", "m_nSensIndex2",
                     "m_fSampleWidth"};
    const Order e(d.begin(), d.end() - 1);
    // Holds the same thirteen members as d in another order: the nine of a first, then the second
    // electrode's four.
    const Order f = Join({a, {"m_bE2On", "m_bE2Scan", "m_fE2Potential", "m_nSensIndex2"}});
    const Attrs wide = {{"m_fPulsePeriod", "0.01..50"}};
    // One potential text serves the initial, final and second-electrode potentials, and one list
    // name serves both sensitivities. All parameters are const char*, so two swapped arguments
    // still compile. The map may name members a dialog lacks: dialog 487 gets an entry for
    // m_fE2Potential although b does not list it.
    auto ranges = [](const char* pot, const char* incr, const char* amp, const char* pw,
                     const char* pp, const char* sw, const char* list) {
        return Attrs{{"m_fInitE", pot},      {"m_fFinalE", pot},     {"m_fE2Potential", pot},
                     {"m_fIncrE", incr},     {"m_fAmplitude", amp},  {"m_fPulseWidth", pw},
                     {"m_fPulsePeriod", pp}, {"m_fSampleWidth", sw}, {"m_nSensIndex", list},
                     {"m_nSensIndex2", list}};
    };
    const Catalog group = Pulse().With(E2Group());
    const Attrs r531 =
        ranges("-10..10", "0.001..0.05", "-0.5..0.5", "0.001..10", "0.01..50", "0.0001..10", "S3");
    Register(Variant(531, kDpv, group, Compose(f, r531)).Toggle(538, {522}, false).By({20}));
    // Dialog 563 has the Scan box of dialog 531 without its handler: it gets the same toggle.
    Register(Variant(563, kDpv, group,
                     Compose(f, With(r531, {{"m_nSensIndex", "S2"}, {"m_nSensIndex2", "S2"}})))
                 .Toggle(538, {522}, false)
                 .By({26}));
    const Attrs r488 =
        ranges("-2..2", "0.001..0.02", "0.001..0.5", "0.0002..10", "0.001..100", "0.0001..5", "S1");
    // Dialogs 488 and 487 are a pair, with and without the second electrode. They share r488 and
    // the same By() number, so a change to r488 reaches both. The pairs 613/612 and 198/197 work
    // the same way.
    Register(Variant(488, kDpv, group, Compose(d, r488)).Toggle(538, {522}, false).By({6}));
    Register(Variant(487, kDpv, Pulse(), Compose(b, r488)).By({6}));
    const Attrs r613 = ranges("-2.4..2.4", "0.001..0.02", "0.001..0.5", "0.0002..10", "0.001..100",
                              "0.0001..5", "S4");
    Register(Variant(613, kDpv, group, Compose(d, r613)).Toggle(538, {522}, false).By({7}));
    Register(Variant(612, kDpv, Pulse(), Compose(b, r613)).By({7}));
    const Attrs r198 =
        ranges("-2..2", "0.001..0.02", "0.001..0.5", "0.02..10", "0.04..100", "", "S6");
    Register(Variant(198, kDpv, group, Compose(e, r198)).Toggle(538, {522}, false).By({22}));
    Register(Variant(197, kDpv, Pulse(), Compose(c, r198)).By({22}));
    // Dialogs 312 and 311 share a By() number but not one set of ranges: the pulse width starts at
    // 0.01 in 312 and at 0.02 in 311.
    Register(Variant(312, kDpv, group,
                     Compose(e, ranges("-3.275..3.275", "0.001..0.02", "0.001..0.5", "0.01..10",
                                       "0.004..100", "", "S2")))
                 .Toggle(538, {522}, false)
                 .By({25}));
    Register(Variant(311, "Differential Pulse Voltammetry", Pulse(),
                     Compose(c, ranges("-3.275..3.275", "0.001..0.02", "0.001..0.5", "0.02..10",
                                       "0.04..100", "", "S2")))
                 .By({25}));
    // Holds the same texts as r531 but is a separate map, so a change for dialogs 531 and 563 does
    // not reach the dialogs below.
    const Attrs r148 =
        ranges("-10..10", "0.001..0.05", "-0.5..0.5", "0.001..10", "0.01..50", "0.0001..10", "S3");
    // Control 321 is the slot of m_nSensIndex in Pulse(). Its list depends on a key here: 0 gives
    // S3 and kOtherwise gives S7.
    Register(Variant(148, kDpv, Pulse(), Compose(Join({a, {"m_nSensScale plain"}}), r148))
                 .ListsBy(321, {{0, "S3"}, {vnk::ui::kOtherwise, "S7"}})
                 .By({4, 10, 11, 14, 15, 16}));
    // Unlike dialog 148, this one names lists for keys 1 and 2 and has no kOtherwise entry.
    Register(Variant(196, kDpv, Pulse(), Compose(Join({a, {"m_nSensScale plain =1"}}), r148))
                 .ListsBy(321, {{1, "S5"}, {2, "S3"}})
                 .By({18, 19}));
    Register(Variant(459, kDpv, Pulse(), Compose(a, With(r148, {{"m_nSensIndex", "S8"}}))).By({3}));
    Register(
        Variant(562, kDpv, Pulse(), Compose(a, With(r148, {{"m_nSensIndex", "S2"}}))).By({26}));
}

const char* const kDnpv = "Differential Normal Pulse Voltammetry Parameters";

void RegisterDnpv()
{
    // Gives m_fPulseWidth a new slot for this technique: control 157 instead of 152, the label of
    // a first pulse, and a minimum of 0.01 instead of 0.001. The second-electrode catalog has to
    // be derived from dnpv, not from Pulse(), to keep that slot.
    const Catalog dnpv =
        Pulse().With({FloatSlot("m_fPulseWidth", 157, "1st Pulse Width (sec)", 0.01, 10)});
    const Catalog group = dnpv.With(E2Group());
    const Order pulse = {"m_fAmplitude",   "m_fFinalE",     "m_fInitE",       "m_fIncrE",
                         "m_fPulsePeriod", "m_fPulseWidth", "m_fPulseWidth2", "m_fQuietTime",
                         "m_fSampleWidth", "m_nSensIndex"};
    const Order e2 = {"m_bE2On", "m_bE2Scan", "m_fE2Potential", "m_nSensIndex2"};
    // The pulse period comes before the pulse width here, the reverse of the lambda in
    // RegisterDpv(), and the compiler cannot tell them apart. The width text goes to both pulses,
    // the amplitude range is fixed, and the second electrode's potential has its own argument.
    auto ranges = [](const char* pot, const char* incr, const char* pp, const char* pw,
                     const char* sw, const char* e2pot, const char* list) {
        return Attrs{{"m_fInitE", pot},         {"m_fFinalE", pot},
                     {"m_fIncrE", incr},        {"m_fAmplitude", "0.001..0.5"},
                     {"m_fPulsePeriod", pp},    {"m_fPulseWidth", pw},
                     {"m_fPulseWidth2", pw},    {"m_fSampleWidth", sw},
                     {"m_fE2Potential", e2pot}, {"m_nSensIndex", list},
                     {"m_nSensIndex2", list}};
    };
    auto join = [](std::initializer_list<Order> parts) { return Join(parts); };
    const Attrs r534 =
        ranges("-10..10", "0.001..0.05", "0.05..50", "0.01..10", "0.001..0.5", "-10..10", "S3");
    Register(Variant(534, kDnpv, group, Compose(join({{"m_bOpenCircuit"}, pulse, e2}), r534))
                 .Toggle(538, {522}, false));
    // Dialog 660 is dialog 534 with another title and another list. Both sensitivity keys need
    // replacing, since ranges() wrote S3 to each.
    Register(Variant(660, "Differential Normal Pulse Voltammetry", group,
                     Compose(join({{"m_bOpenCircuit"}, pulse, e2}),
                             With(r534, {{"m_nSensIndex", "S5"}, {"m_nSensIndex2", "S5"}})))
                 .Toggle(538, {522}, false));
    Register(Variant(193, kDnpv, dnpv,
                     Compose(join({{"m_bOpenCircuit"}, pulse, {"m_nSensScale plain"}}), r534))
                 .ListsBy(321, {{0, "S3"}, {vnk::ui::kOtherwise, "S7"}})
                 .By({4, 10, 11, 14, 15, 16, 20}));
    Register(
        Variant(458, kDnpv, dnpv,
                Compose(join({{"m_bOpenCircuit"}, pulse}), With(r534, {{"m_nSensIndex", "S8"}})))
            .By({3}));
    const Attrs r498 =
        ranges("-2..2", "0.001..0.02", "0.001..100", "0.0002..10", "0.0001..0.5", "-2..2", "S1");
    Register(Variant(498, "Differential Normal Pulse Voltammetry Parameters ", group,
                     Compose(join({pulse, e2}), r498))
                 .Toggle(538, {522}, false)
                 .By({6}));
    Register(Variant(497, "Parameters for Differential Normal Pulse Voltammetry", dnpv,
                     Compose(pulse, r498))
                 .By({6}));
    // The second electrode keeps -2..2 while the initial and final potentials widen to -2.4..2.4,
    // which is why e2pot is separate from pot.
    const Attrs r617 = ranges("-2.4..2.4", "0.001..0.02", "0.001..100", "0.0002..10", "0.0001..0.5",
                              "-2..2", "S4");
    Register(Variant(617, kDnpv, group, Compose(join({pulse, e2}), r617))
                 .Toggle(538, {522}, false)
                 .By({7}));
    Register(
        Variant(616, "Differential Normal Pulse Voltammetry", dnpv, Compose(pulse, r617)).By({7}));
}

} // namespace

// The two calls use no dialog number in common and share only the read-only Pulse() catalog, so
// neither depends on the other having run.
void RegisterPulseVariants()
{
    RegisterDpv();
    RegisterDnpv();
}

} // namespace variants
