// Chronoamperometry: the eight-electrode, "Electrode 2" and single-electrode forms.
#include "variants/ui/VariantTable.h"

namespace variants {
namespace {

// Used by most dialogs in this table; 435 and 502 take kForCa and 479 brings its own text.
const char* const kCaption = "Chronoamperometry Parameters";
const char* const kForCa = "Parameters for Chronoamperometry";

// The catalog is built on the first call and then shared. A function-local static does not depend
// on the construction order of other source files, and because the reference is const, the With
// calls below derive their catalogs without altering this one.
const Catalog& Ca()
{
    // clang-format off
    static const Catalog c{{
        FloatSlot("m_fInitE", 134, "Init E (V)", -10, 10),
        FloatSlot("m_fHighE", 149, "High E (V)", -10, 10),
        FloatSlot("m_fLowE", 150, "Low E (V)", -10, 10),
        ListSlot("m_nInitPolarity", 436, "Initial Step Polarity", "polarity"),
        IntSlot("m_nSegments", 128, "Number of Steps", 1, 320),
        FloatSlot("m_fPulseWidth", 152, "Pulse Width (sec)", 0.0001, 1000),
        FloatSlot("m_fSampleInterval", 138, "Sample Interval (sec)", 0.000001, 50),
        FloatSlot("m_fQuietTime", 139, "Quiet Time (sec)", 0, 100000),
        ListSlot("m_nSensIndex", 321, "Sensitivity (A/V)", "S1"),
        CheckSlot("m_bAuxRecording", 1062, "Auxiliary Signal Recording When Sample Interval >= 0.005 s"),
        CheckSlot("m_bQcmOn", 1113, "QCM On When Sample Interval >= 0.005 s"),
    }};
    // clang-format on
    return c;
}

// One row of the ranges table: the potentials (electrode 2 included), steps, pulse width,
// sample interval and the two lists.
struct Ranges {
    // One range serves four members: Attrs copies it to the initial, high, low and electrode 2
    // potentials. A dialog where these differ has to override them through Form's last argument,
    // as 435 does.
    const char* potential;
    const char* steps;
    const char* pulseWidth;
    const char* interval;
    const char* list1;
    // Rows for dialogs with one sensitivity list can leave this off. Group dialogs whose second
    // list is not S1 must give it: 182 pairs S5 with S12, and 349 pairs S3 with S11.
    const char* list2 = "S1";
};

// Builds text for the same nine members whatever the dialog's order contains, so a
// single-electrode form passes Compose keys, such as m_fE2Potential, that its order does not name.
// Quiet time and polarity have no entry and keep what the catalog gives them.
std::map<std::string, std::string> Attrs(const Ranges& r)
{
    return {{"m_fInitE", r.potential},         {"m_fHighE", r.potential},
            {"m_fLowE", r.potential},          {"m_fE2Potential", r.potential},
            {"m_nSegments", r.steps},          {"m_fPulseWidth", r.pulseWidth},
            {"m_fSampleInterval", r.interval}, {"m_nSensIndex", r.list1},
            {"m_nSensIndex2", r.list2}};
}

// Positions 7 and 8, m_nInitPolarity and m_nSensIndex, are swapped by index for dialog 138, so
// inserting or moving a member here must take that swap into account. The orders are built at run
// time and must exist before RegisterCaVariants is called; a call from another file's static
// initialiser could come too early.
const Order kA = {"m_nSegments",       "m_fHighE",        "m_fInitE",
                  "m_fLowE",           "m_fPulseWidth",   "m_fQuietTime",
                  "m_fSampleInterval", "m_nInitPolarity", "m_nSensIndex"};
// The same nine members as kA, with polarity and the sensitivity list moved to the front.
const Order kB = {"m_nInitPolarity", "m_nSensIndex", "m_nSegments",
                  "m_fHighE",        "m_fInitE",     "m_fLowE",
                  "m_fPulseWidth",   "m_fQuietTime", "m_fSampleInterval"};

// Appends the parts left to right and keeps repeats, so a member given in two parts would appear
// twice in the result. The parts are only read, which lets kA and kB be reused.
Order Cat(std::initializer_list<Order> parts)
{
    Order o;
    for (const Order& p : parts) o.insert(o.end(), p.begin(), p.end());
    return o;
}

// Turns a ranges row into attribute text, lets the entries of more win, and gives Compose the
// order with the merged map. For 435 the row first sets m_fInitE to -10..10, then more replaces it
// with -3.276..3.276.
Variant Form(int id, const char* caption, const Catalog& catalog, const Order& order,
             const Ranges& r, std::map<std::string, std::string> more = {})
{
    auto attrs = Attrs(r);
    // Assignment replaces the whole text of a key instead of adding to it, and creates keys that
    // Attrs does not produce, such as m_bAuxRecording for a label. This has to come after Attrs,
    // or the row would undo the overrides.
    for (auto& [k, v] : more) attrs[k] = v;
    return Variant(id, caption, catalog, Compose(order, attrs));
}

} // namespace

// Each dialog is described by Form, completed by chained calls and handed to Register. A By number
// can occur in both the Electrode 2 part and the single-electrode part: 7 is on 604 and 605, 22 on
// 370 and 183.
void RegisterCaVariants()
{
    // Eight electrodes.
    const Order on = {"m_bE2On", "m_bE3On", "m_bE4On", "m_bE5On", "m_bE6On", "m_bE7On", "m_bE8On"};
    const Order steps = {"m_bE2Scan", "m_bE3Scan", "m_bE4Scan", "m_bE5Scan",
                         "m_bE6Scan", "m_bE7Scan", "m_bE8Scan"};
    // Electrode 7's list comes before electrode 6's; keep that when tidying the sequence. Attrs
    // has entries for the first two lists, and the others rely on the catalog.
    const Order sens = {"m_nInitPolarity", "m_nSensIndex",  "m_nSensIndex2", "m_nSensIndex3",
                        "m_nSensIndex4",   "m_nSensIndex5", "m_nSensIndex7", "m_nSensIndex6",
                        "m_nSensIndex8",   "m_nSegments"};
    const Order potentials = {"m_fE2Potential", "m_fE3Potential", "m_fE4Potential",
                              "m_fE5Potential", "m_fE6Potential", "m_fE7Potential",
                              "m_fE8Potential"};
    const Order tail = {"m_fHighE",          "m_fInitE",      "m_fLowE",          "m_fQuietTime",
                        "m_fSampleInterval", "m_fPulseWidth", "m_nMultiScanMode", "m_bE1On"};
    // Shared by 683 and 435. 841 builds its catalog with EightElectrodesGain instead, as its order
    // names AC coupling and gain members.
    const Catalog eight = Ca().With(EightElectrodes("Step", "Step Mode"));
    std::map<std::string, std::string> e683;
    // Attrs already covers electrode 2, so the loop matters for electrodes 3 to 8, which would
    // otherwise be left to the catalog's range.
    for (const std::string& p : potentials) e683[p] = "-10..10";
    Variant v683 =
        Form(683, kCaption, eight, Cat({on, steps, sens, potentials, tail, {"m_bIndependentCell"}}),
             {"-10..10", "1..320", "0.0001..1000", "0.000001..50", "S1"}, e683);
    // The 8 matches the highest electrode with a Step box in this order; 841 passes 4 because its
    // Step boxes stop at electrode 4.
    Register(v683.ElectrodeToggles(8).By({2}));
    std::map<std::string, std::string> e435;
    for (const std::string& p : potentials) e435[p] = "-2..2";
    // The main potentials do not follow the loop's -2..2. Together with the loop, this line
    // overrides the four members fed by the row's -10..10, so no potential of 435 keeps that wider
    // range.
    e435["m_fInitE"] = e435["m_fHighE"] = e435["m_fLowE"] = "-3.276..3.276";
    // The order is that of 683 without m_bIndependentCell. Steps end at 32 instead of 320, and the
    // shortest pulse is 0.0002 s instead of 0.0001 s.
    Variant v435 = Form(435, kForCa, eight, Cat({on, steps, sens, potentials, tail}),
                        {"-10..10", "1..32", "0.0002..1000", "0.00002..50", "S1"}, e435);
    Register(v435.ElectrodeToggles(8).By({1}));
    // Dialog 841 has the Step boxes of dialog 683 without their handlers, which would leave an
    // edit disabled for good: it gets the same toggles.
    Variant v841 = Form(
        841, kCaption, Ca().With(EightElectrodesGain("Step", "Step Mode")),
        Cat({on,
             {"m_bE2Scan", "m_bE3Scan", "m_bE4Scan", "m_nInitPolarity", "m_nSensIndex",
              "m_nSensIndex2", "m_nSensIndex3", "m_nSensIndex4", "m_nSegments", "m_fE2Potential",
              "m_fE3Potential", "m_fE4Potential"},
             tail,
             {"m_bIndependentCell", "m_bE5AcCoupling", "m_bE5Gain10", "m_bE6AcCoupling",
              "m_bE6Gain10", "m_bE7AcCoupling", "m_bE7Gain10", "m_bE8AcCoupling", "m_bE8Gain10"}}),
        {"-10..10", "1..320", "0.0001..1000", "0.000001..50", "S1"},
        {{"m_fE3Potential", "-10..10"}, {"m_fE4Potential", "-10..10"}});
    Register(v841.ElectrodeToggles(4).By({8}));

    // The "Electrode 2" group.
    const Catalog group = Ca().With(E2Group("Step", 538));
    // 479 and 604 append m_bE2Scan to this order; 370 uses it as it stands and so has no Step
    // toggle.
    const Order e479 = {"m_bE2On",     "m_nInitPolarity", "m_nSensIndex", "m_nSensIndex2",
                        "m_nSegments", "m_fE2Potential",  "m_fHighE",     "m_fInitE",
                        "m_fLowE",     "m_fPulseWidth",   "m_fQuietTime", "m_fSampleInterval"};
    // Follows kA in 527, 557 and 502, which puts the electrode 2 members after the main ones.
    const Order e2 = {"m_bE2On", "m_nSensIndex2", "m_fE2Potential", "m_bE2Scan"};
    // The Step box has id 1233 in this dialog, not the 538 passed to E2Group. The attribute and
    // the Toggle call must name the same id, or the toggle would concern a control other than the
    // one tied to m_bE2Scan.
    Register(Form(479, "Cheonoamperometry Parameters", group, Cat({e479, {"m_bE2Scan"}}),
                  {"-2..2", "1..320", "0.001..1000", "0.00005..5", "S1", "S1"},
                  {{"m_bE2Scan", "#1233"}})
                 .Toggle(1233, {522}, false)
                 .By({6}));
    // Layout and Step id are those of 479, so both mentions of 1233 must change together here too.
    // The shortest sample interval is 0.0001 s, twice that of 479.
    Register(Form(604, kCaption, group, Cat({e479, {"m_bE2Scan"}}),
                  {"-2.4..2.4", "1..320", "0.001..1000", "0.0001..5", "S4", "S4"},
                  {{"m_bE2Scan", "#1233"}})
                 .Toggle(1233, {522}, false)
                 .By({7}));
    Register(
        Form(370, kCaption, group, e479, {"-2..2", "1..2", "0.1..1000", "0.005..10", "S6", "S6"})
            .By({22}));
    // The order has no m_bE2Scan, hence no toggle. Both list names are given because the two
    // electrodes use different lists.
    Register(Form(182, kCaption, group,
                  {"m_nSegments", "m_fE2Potential", "m_fHighE", "m_fInitE", "m_fLowE",
                   "m_fPulseWidth", "m_fQuietTime", "m_fSampleInterval", "m_bE2On",
                   "m_nInitPolarity", "m_nSensIndex", "m_nSensIndex2"},
                  {"-10..10", "1..2", "0.0001..1000", "0.000003..10", "S5", "S12"})
                 .By({18}));
    // The inner quotes belong to the value and set off label text, which here gives 0.01 s where
    // the catalog's label says 0.005 s.
    Register(
        Form(349, kCaption, group,
             {"m_bAuxRecording", "m_bE2On", "m_nSegments", "m_fE2Potential", "m_fHighE", "m_fInitE",
              "m_fLowE", "m_fPulseWidth", "m_fQuietTime", "m_fSampleInterval", "m_nInitPolarity",
              "m_nSensIndex", "m_nSensIndex2"},
             {"-10..10", "1..320", "0.0001..1000", "0.000002..10", "S3", "S11"},
             {{"m_bAuxRecording", "\"Auxiliary Signal Recording if Sample Interval >= 0.01 s\""}})
            .By({19}));
    // With no #id on m_bE2Scan, the toggle uses 538, the id given to E2Group. The same holds for
    // 557 and 502.
    Register(Form(527, kCaption, group, Cat({{"m_bAuxRecording"}, kA, e2}),
                  {"-10..10", "1..320", "0.0001..1000", "0.0000004..10", "S3", "S3"})
                 .Toggle(538, {522}, false)
                 .By({20}));
    Register(Form(557, kCaption, group, Cat({{"m_bAuxRecording"}, kA, e2}),
                  {"-10..10", "1..320", "0.001..1000", "0.00002..10", "S2", "S2"})
                 .Toggle(538, {522}, false)
                 .By({26}));
    Register(Form(502, kForCa, group, Cat({kA, e2}),
                  {"-3.275..3.275", "1..320", "0.1..1000", "0.005..10", "S2", "S2"})
                 .Toggle(538, {522}, false)
                 .By({25}));

    // Single electrode.
    const Catalog& one = Ca();
    // From here on the rows omit list2. The S1 that Attrs then supplies for m_nSensIndex2 concerns
    // a member these orders do not contain.
    Register(Form(453, kCaption, one, kA, {"-10..10", "1..320", "0.001..1000", "0.00002..10", "S8"})
                 .By({3}));
    Register(Form(478, kCaption, one, kA, {"-2..2", "1..320", "0.001..1000", "0.00005..5", "S1"})
                 .By({6}));
    Register(
        Form(605, kCaption, one, kA, {"-2.4..2.4", "1..320", "0.001..1000", "0.00005..5", "S4"})
            .By({7}));
    Register(
        Form(183, kCaption, one, kA, {"-2..2", "1..2", "0.1..1000", "0.005..10", "S6"}).By({22}));
    // Ranges and list equal those of 502, the Electrode 2 dialog for the same number.
    Register(
        Form(299, kCaption, one, kA, {"-3.275..3.275", "1..320", "0.1..1000", "0.005..10", "S2"})
            .By({25}));
    Order o138 = kA;
    // o138 is a copy, so kA stays intact. After the swap the tail reads m_nSensIndex,
    // m_nInitPolarity, while the first seven members keep their places.
    std::swap(o138[7], o138[8]);
    Register(
        Form(138, kCaption, one, o138, {"-10..10", "1..2", "0.0001..1000", "0.000003..10", "S3"})
            .By({14}));
    Register(
        Form(598, kCaption, one, Cat({kB, {"m_bAuxRecording"}}),
             {"-10..10", "1..320", "0.0001..1000", "0.000005..10", "S7"},
             {{"m_bAuxRecording", "\"Auxiliary Signal Recording When Sample Inteval >= 0.005 s\""}})
            .By({4}));
    // This label gives 0.001 s instead of the catalog's 0.005 s; 584 below shows the same box with
    // the catalog's text.
    Register(Form(365, kCaption, one, Cat({kB, {"m_bQcmOn"}}),
                  {"-10..10", "1..320", "0.0001..1000", "0.000005..10", "S3"},
                  {{"m_bQcmOn", "\"QCM On When Sample Interval >= 0.001 s\""}})
                 .By({10}));
    Register(Form(584, kCaption, one, Cat({kB, {"m_bQcmOn", "m_bAuxRecording"}}),
                  {"-10..10", "1..320", "0.0001..1000", "0.000005..10", "S3"})
                 .By({11}));
    Register(
        Form(333, kCaption, one, Cat({{"m_bAuxRecording"}, kA}),
             {"-10..10", "1..320", "0.0001..1000", "0.000002..10", "S3"},
             {{"m_bAuxRecording", "\"Auxiliary Signal Recording When Sample Interval >= 0.01 s\""}})
            .By({15}));
    // The order equals that of 333, but without an override the auxiliary box keeps the catalog's
    // 0.005 s label.
    Register(Form(526, kCaption, one, Cat({{"m_bAuxRecording"}, kA}),
                  {"-10..10", "1..320", "0.0001..1000", "0.0000004..10", "S3"})
                 .By({16}));
    Register(Form(556, kCaption, one, Cat({{"m_bAuxRecording"}, kA}),
                  {"-10..10", "1..320", "0.001..1000", "0.00002..10", "S2"})
                 .By({26}));
    // Auxiliary recording leads and QCM closes the order, whereas 584 puts both after kB.
    Register(Form(776, kCaption, one, Cat({{"m_bAuxRecording"}, kA, {"m_bQcmOn"}}),
                  {"-10..10", "1..320", "0.0001..1000", "0.000001..10", "S5"})
                 .By({12}));
}

} // namespace variants
