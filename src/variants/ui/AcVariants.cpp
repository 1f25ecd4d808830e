// AC voltammetry (with its second-harmonic retitling), FT AC voltammetry and hydrodynamic
// modulation voltammetry.
#include "variants/ui/VariantTable.h"

#include "variants/ui/VariantLists.h"

namespace variants {
namespace {

// Slots common to the AC voltammetry variants, built on the first call and returned const. The
// multi-electrode variants therefore extend the result of With and leave this catalog as it is.
// The ranges here are the widest defaults; a variant narrows them in its Compose overrides.
const Catalog& Ac()
{
    static const Catalog c{{
        FloatSlot("m_fInitE", 134, "Init E (V)", -10, 10),
        FloatSlot("m_fFinalE", 135, "Final E (V)", -10, 10),
        FloatSlot("m_fIncrE", 153, "Incr E (V)", 0.001, 0.05),
        FloatSlot("m_fAmplitude", 154, "Amplitude (V)", 0.001, 0.5),
        FloatSlot("m_fFrequency", 157, "Frequency (Hz)", 0.1, 10000),
        FloatSlot("m_fPulsePeriod", 156, "Sample Period (sec)", 0.1, 50),
        FloatSlot("m_fQuietTime", 139, "Quiet Time (sec)", 0, 100000),
        ListSlot("m_nBiasDCCurrent", 1338, "Bias DC Current", "bias"),
        ListSlot("m_nSensIndex", 321, "Sensitivity (A/V)", "S3"),
        CheckSlot("m_bAutoSens", 523, "Auto Sensitivity Scale"),
        CheckSlot("m_bQcmOn", 1113, "QCM On"),
    }};
    return c;
}

// Electrodes 2 to 8 only: the switch of the first, m_bE1On, is named in the technique's own list
// (ac or tail).
const Order kOn = {"m_bE2On", "m_bE3On", "m_bE4On", "m_bE5On", "m_bE6On", "m_bE7On", "m_bE8On"};
const Order kScans = {"m_bE2Scan", "m_bE3Scan", "m_bE4Scan", "m_bE5Scan",
                      "m_bE6Scan", "m_bE7Scan", "m_bE8Scan"};
// Eight entries, since the first electrode's plain m_nSensIndex is included. Index 7 stands before
// index 6, so the list does not follow the numeric order of its neighbours.
const Order kSens = {"m_nSensIndex",  "m_nSensIndex2", "m_nSensIndex3", "m_nSensIndex4",
                     "m_nSensIndex5", "m_nSensIndex7", "m_nSensIndex6", "m_nSensIndex8"};
const Order kPotentials = {"m_fE2Potential", "m_fE3Potential", "m_fE4Potential", "m_fE5Potential",
                           "m_fE6Potential", "m_fE7Potential", "m_fE8Potential"};
// Scan, sensitivity and potential members of electrodes 2 to 4, with the first electrode's
// sensitivity. It replaces kScans, kSens and kPotentials in the variants where electrodes 5 to 8
// have the coupling and gain members of kGains instead.
const Order kFour = {"m_bE2Scan",      "m_bE3Scan",     "m_bE4Scan",     "m_nSensIndex",
                     "m_nSensIndex2",  "m_nSensIndex3", "m_nSensIndex4", "m_fE2Potential",
                     "m_fE3Potential", "m_fE4Potential"};
const Order kGains = {"m_bE5AcCoupling", "m_bE5Gain10", "m_bE6AcCoupling", "m_bE6Gain10",
                      "m_bE7AcCoupling", "m_bE7Gain10", "m_bE8AcCoupling", "m_bE8Gain10"};

// Each variant pairs a catalog with an ordered list of member names, then overrides single members
// by short specs such as a range or a list name. The numbers given to By do not repeat within this
// technique; keep it so when moving one between variants.
void RegisterAcv()
{
    // The bias slot in Ac() refers to this list by name, so both spellings must agree.
    AddList("bias", {"Off", "Below 1 Hz", "Below 100 Hz", "On"});
    const char* const caption = "AC Voltammetry Parameters";
    const char* const dotted = "A.C. Voltammetry Parameters";
    const char* const second = "2nd Harmonic AC Voltammetry Parameters";
    // m_nSensIndex is left out because kSens and kFour already name it; adding it here would put
    // it in the joined order twice.
    const Order ac = {"m_fAmplitude",       "m_fFinalE",     "m_fInitE", "m_fFrequency",
                      "m_fIncrE",           "m_fQuietTime",  "m_bE1On",  "m_nMultiScanMode",
                      "m_bIndependentCell", "m_fPulsePeriod"};
    // The frequency stops at 8000 Hz here, below the catalog's 10000. Ac() has no slot for
    // m_bSecondHarmonic, which enters with the spec "plain"; Retitle ties the second caption to
    // that member.
    Register(Variant(723, caption, Ac().With(EightElectrodes()),
                     Compose(Join({kOn, kScans, kSens, kPotentials, ac, {"m_bSecondHarmonic"}}),
                             {{"m_nSensIndex", "S1"},
                              {"m_fFrequency", "0.1..8000"},
                              {"m_bSecondHarmonic", "plain"}}))
                 .ElectrodeToggles(8)
                 .Retitle("m_bSecondHarmonic", second)
                 .By({2}));
    // Unlike 723 this keeps the catalog's 10000 Hz limit, and its toggle count of 4 matches the
    // electrodes that kFour covers.
    Register(Variant(840, caption, Ac().With(EightElectrodesGain()),
                     Compose(Join({kOn, kFour, ac, kGains, {"m_bSecondHarmonic"}}),
                             {{"m_nSensIndex", "S1"}, {"m_bSecondHarmonic", "plain"}}))
                 .ElectrodeToggles(4)
                 .Retitle("m_bSecondHarmonic", second)
                 .By({8}));
    // The members of the variants without extra electrodes. 622 and 134 take the list as it
    // stands, the others append to it.
    const Order one = {"m_bAutoSens",  "m_fAmplitude", "m_fFinalE",
                       "m_fInitE",     "m_fFrequency", "m_fIncrE",
                       "m_fQuietTime", "m_nSensIndex", "m_fPulsePeriod"};
    // No overrides, so the catalog's ranges and its S3 sensitivity list all apply. 835 below has
    // the same members and differs in the list alone.
    Register(Variant(834, caption, Ac(), Compose(Join({one, {"m_nBiasDCCurrent", "m_bQcmOn"}}), {}))
                 .By({11}));
    Register(
        Variant(835, caption, Ac(),
                Compose(Join({one, {"m_nBiasDCCurrent", "m_bQcmOn"}}), {{"m_nSensIndex", "S5"}}))
            .By({12}));
    // The tightest potentials and frequency of the group: 3 V passes the catalog's -10..10 but
    // lies outside -2.4..2.4.
    Register(Variant(622, dotted, Ac(),
                     Compose(one, {{"m_fInitE", "-2.4..2.4"},
                                   {"m_fFinalE", "-2.4..2.4"},
                                   {"m_fFrequency", "0.1..2000"},
                                   {"m_nSensIndex", "S4"}}))
                 .By({7}));
    // Only the sample period differs from the catalog: 0.5 sec fits 0.1..50 but not 1..50.
    Register(Variant(134, dotted, Ac(), Compose(one, {{"m_fPulsePeriod", "1..50"}}))
                 .By({3, 10, 14, 15}));
    // Control 321 is the sensitivity list. ListsBy gives it S3 for key 0 and S7 for every other
    // key, so this table has a list for any value.
    Register(Variant(543, dotted, Ac(),
                     Compose(Join({one, {"m_nBiasDCCurrent", "m_nSensScale"}}),
                             {{"m_nSensScale", "plain"}}))
                 .ListsBy(321, {{0, "S3"}, {vnk::ui::kOtherwise, "S7"}})
                 .By({4, 16, 20}));
    // The keys here are 1 and 2 with no kOtherwise entry, so 0 has no list in this table. The spec
    // of m_nSensScale accordingly carries 1, not 0.
    Register(Variant(180, dotted, Ac(),
                     Compose(Join({one, {"m_nSensScale"}}),
                             {{"m_fPulsePeriod", "1..50"}, {"m_nSensScale", "plain =1"}}))
                 .ListsBy(321, {{1, "S5"}, {2, "S3"}})
                 .By({18, 19}));
}

void RegisterFtacv()
{
    // Both lists run in powers of two. Taken as captioned, 8192 total points at 256 per sine span
    // 32 sine periods, and at 4 per sine 2048.
    AddList("points per sine", {"4", "8", "16", "32", "64", "128", "256"});
    AddList("total points", {"8192", "16384", "32768", "65536"});
    // Frequency ends at 50 Hz and the sensitivity list is already S1, which is why both variants
    // below pass empty overrides.
    const Catalog ft = Catalog{{
        FloatSlot("m_fInitE", 134, "Init E (V)", -10, 10),
        FloatSlot("m_fFinalE", 135, "Final E (V)", -10, 10),
        FloatSlot("m_fFrequency", 157, "Frequency (Hz)", 0.1, 50),
        FloatSlot("m_fAmplitude", 154, "Amplitude (V)", 0.001, 0.5),
        ListSlot("m_nTotalPoints", 1629, "Total Data Points", "total points"),
        ListSlot("m_nPointsPerSine", 1630, "Data Points Per Sine", "points per sine"),
        IntSlot("m_nSegments", 128, "Sweep Segments", 1, 2),
        FloatSlot("m_fQuietTime", 139, "Quiet Time (sec)", 0, 100000),
        ListSlot("m_nSensIndex", 321, "Sensitivity (A/V)", "S1"),
    }};
    const Order tail = {"m_nPointsPerSine", "m_nTotalPoints",   "m_fAmplitude",      "m_nSegments",
                        "m_fFinalE",        "m_fInitE",         "m_fFrequency",      "m_fQuietTime",
                        "m_bE1On",          "m_nMultiScanMode", "m_bIndependentCell"};
    // The second name of each Alias is the one with a slot. m_fRunTime thus leads to the
    // points-per-sine list, not to a time.
    Register(Variant(786, "FT AC Voltammetry Parameters", ft.With(EightElectrodes()),
                     Compose(Join({kOn, kScans, kSens, kPotentials, tail}), {}))
                 .ElectrodeToggles(8)
                 .Alias("m_fTotalDataPoints", "m_nTotalPoints")
                 .Alias("m_fRunTime", "m_nPointsPerSine")
                 .By({2}));
    // Same slots and aliases as 786, with the reduced electrode set that 840 uses for AC
    // voltammetry.
    Register(Variant(846, "Fourier Transform AC Voltammetry Paramaters",
                     ft.With(EightElectrodesGain()), Compose(Join({kOn, kFour, tail, kGains}), {}))
                 .ElectrodeToggles(4)
                 .Alias("m_fTotalDataPoints", "m_nTotalPoints")
                 .Alias("m_fRunTime", "m_nPointsPerSine")
                 .By({8}));
}

void RegisterHmv()
{
    // Control ids are reused with other meanings: 157 holds a whole number of Hz here and 154 an
    // amplitude in rpm, not volts. Code that works by id must know which technique is open.
    const Catalog hmv{{
        FloatSlot("m_fInitE", 134, "Init E (V)", -10, 10),
        FloatSlot("m_fFinalE", 135, "Final E (V)", -10, 10),
        FloatSlot("m_fIncrE", 153, "Incr E (V)", 0.001, 0.02),
        FloatSlot("m_fRotationRate", 155, "Rotation Rate (rpm)", 0, 10000),
        IntSlot("m_nFrequency", 157, "Modul Frequency (Hz)", 1, 5),
        FloatSlot("m_fAmplitude", 154, "Modul Amplitude (rpm)", 0, 3600),
        IntSlot("m_nCycles", 465, "Number of cycles", 1, 10),
        FloatSlot("m_fQuietTime", 139, "Quiet Time (sec)", 0, 100000),
        ListSlot("m_nSensIndex", 321, "Sensitivity (A/V)", "S3"),
    }};
    const char* const caption = "Hydrodynamic Modulation Voltammetry Parameters";
    // Leaves out m_nSensScale, which 155 appends and 700 does without.
    const Order o155 = {"m_fAmplitude",    "m_nCycles",    "m_fFinalE",
                        "m_fInitE",        "m_fIncrE",     "m_fQuietTime",
                        "m_fRotationRate", "m_nFrequency", "m_nSensIndex"};
    Register(Variant(155, caption, hmv,
                     Compose(Join({o155, {"m_nSensScale"}}), {{"m_nSensScale", "plain"}}))
                 .ListsBy(321, {{0, "S3"}, {vnk::ui::kOtherwise, "S7"}})
                 .By({4, 10, 11, 14, 15, 16, 20}));
    // Spelled out rather than joined from o155 because m_nFrequency comes before m_fIncrE here,
    // while o155 has it after the rotation rate.
    Register(Variant(199, caption, hmv,
                     Compose({"m_fAmplitude", "m_nCycles", "m_fFinalE", "m_fInitE", "m_nFrequency",
                              "m_fIncrE", "m_fQuietTime", "m_fRotationRate", "m_nSensIndex",
                              "m_nSensScale"},
                             {{"m_nSensScale", "plain =1"}}))
                 .ListsBy(321, {{1, "S5"}, {2, "S3"}})
                 .By({18, 19}));
    // One fixed list, S2, so neither a scale member nor ListsBy is needed.
    Register(Variant(700, caption, hmv, Compose(o155, {{"m_nSensIndex", "S2"}})).By({26}));
}

} // namespace

// The three functions called here sit in the unnamed namespace, so other files can reach them only
// through this one.
void RegisterAcVariants()
{
    RegisterAcv();
    RegisterFtacv();
    RegisterHmv();
}

} // namespace variants
