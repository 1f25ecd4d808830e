// Amperometric i-t curve: the eight-electrode, "Electrode 2" (E2 On and i2 On) and
// single-electrode forms, the real-time filters, and the charge-discharge form.
#include "variants/ui/VariantTable.h"

namespace variants {
namespace {

const char* const kElectrode2 = "Electrode 2";
const char* const kCaption = "Amperometric i-t Curve Parameters";

const Catalog& It()
{
    static const Catalog c{{
        FloatSlot("m_fInitE", 134, "Init E (V)", -10, 10),
        FloatSlot("m_fSampleInterval", 138, "Sample Interval (sec)", 0.000001, 50),
        FloatSlot("m_fRunTime", 158, "Run Time (sec)", 0.001, 500000),
        FloatSlot("m_fQuietTime", 139, "Quiet Time (sec)", 0, 100000),
        ListSlot("m_nScalesIndex", 377, "Scales during Run", "scales"),
        ListSlot("m_nSensIndex", 321, "Sensitivity (A/V)", "S3"),
        FloatSlot("m_fE2Potential", 522, "Potential (V)", -10, 10, kElectrode2),
        ListSlot("m_nSensIndex2", 510, "Sensitivity (A/V)", "S3", kElectrode2),
        CheckSlot("m_bE2On", 521, "E2 On", kElectrode2),
        CheckSlot("m_bI2On", 523, "i2 On", kElectrode2),
        CheckSlot("m_bAuxRecording", 1062, "Auxiliary Signal Recording When SI > 0.005 s"),
        CheckSlot("m_bHighResAdc", 1111, "High Resolution ADC if SI >= 0.002s"),
        CheckSlot("m_bQcmOn", 1113, "QCM On When SI >= 0.005 s"),
        CheckSlot("m_bExtTrigger", 450, "External Trigger Start"),
    }};
    return c;
}

// The filter types enable their cutoff edits for "Blackman" and "Hamming", after the checks.
Variant& Filters(Variant& v)
{
    return v.CheckThenEnable(1637, 1641, 2, true).CheckThenEnable(1638, 1642, 2, true);
}

void RegisterEight()
{
    const Order on = {"m_bE2On", "m_bE3On", "m_bE4On", "m_bE5On", "m_bE6On", "m_bE7On", "m_bE8On"};
    const Order sens = {"m_nScalesIndex", "m_nSensIndex",  "m_nSensIndex2",
                        "m_nSensIndex3",  "m_nSensIndex4", "m_nSensIndex5",
                        "m_nSensIndex6",  "m_nSensIndex7", "m_nSensIndex8"};
    Order potentials;
    for (int k = 2; k <= 8; ++k) potentials.push_back("m_fE" + std::to_string(k) + "Potential");
    const Order run = {"m_fInitE", "m_fQuietTime", "m_fSampleInterval", "m_fRunTime", "m_bE1On"};
    Attrs narrow, wide;
    for (const std::string& p : potentials) {
        narrow[p] = "-2..2";
        wide[p] = "-10..10";
    }
    const char* const sampling = "\"Sampling Time (sec)\"";
    narrow = With(narrow, {{"m_fInitE", "-3.276..3.276"},
                           {"m_fSampleInterval", "0.0002..100"},
                           {"m_fRunTime", std::string("10..10000000 ") + sampling},
                           {"m_nSensIndex", "S1"}});
    wide = With(wide, {{"m_fSampleInterval", "0.000001..100"},
                       {"m_fRunTime", std::string("0.002..10000000 ") + sampling},
                       {"m_nSensIndex", "S1"}});
    // Without Scan boxes: the electrode slots of the block, less the Scan boxes.
    const Catalog eight = It().With(EightElectrodes());
    Register(
        Variant(427, kCaption, eight, Compose(Join({on, sens, potentials, run}), narrow)).By({1}));
    Register(
        Variant(
            688, kCaption, eight,
            Compose(Join({on, sens, potentials, run, {"m_nMultiScanMode", "m_bIndependentCell"}}),
                    wide))
            .By({2}));
    Register(
        Variant(
            839, kCaption, It().With(EightElectrodesGain()),
            Compose(Join({on,
                          {"m_nScalesIndex", "m_nSensIndex", "m_nSensIndex2", "m_nSensIndex3",
                           "m_nSensIndex4", "m_fE2Potential", "m_fE3Potential", "m_fE4Potential"},
                          run,
                          {"m_nMultiScanMode", "m_bIndependentCell", "m_bE5AcCoupling",
                           "m_bE5Gain10", "m_bE6AcCoupling", "m_bE6Gain10", "m_bE7AcCoupling",
                           "m_bE7Gain10", "m_bE8AcCoupling", "m_bE8Gain10"}}),
                    wide))
            .By({8}));
}

void RegisterFiltered()
{
    const Catalog filtered = It().With(FilterBlock());
    const Order head = {"m_fInitE",        "m_fQuietTime", "m_fRunTime",    "m_fSampleInterval",
                        "m_bAuxRecording", "m_nSensIndex", "m_nScalesIndex"};
    const Order filters = {"m_nFilter1Type",       "m_nFilter2Type",   "m_nFilter1Points",
                           "m_nFilter2Points",     "m_fFilter1Cutoff", "m_fFilter2Cutoff",
                           "m_nSensScale plain =1"};
    const std::vector<std::pair<int, std::string>> lists = {{0, "S2"}, {1, "S5"}, {2, "S13"}};
    const Attrs names = {
        {"m_n1stFilterIndex", "m_nFilter1Type"}, {"m_n2ndFilterIndex", "m_nFilter2Type"},
        {"m_n1stFilter", "m_nFilter1Points"},    {"m_n2ndFilter", "m_nFilter2Points"},
        {"m_f1stFilter", "m_fFilter1Cutoff"},    {"m_f2ndFilter", "m_fFilter2Cutoff"}};
    Variant v794(
        794, kCaption, filtered,
        Compose(Join({head, filters}),
                {{"m_bAuxRecording", "\"Auxiliary Signal Recording When SI >= 0.005 s\""}}));
    Variant v795(
        795, kCaption, filtered,
        Compose(Join({head, {"m_bE2On", "m_bI2On", "m_nSensIndex2", "m_fE2Potential"}, filters}),
                {}));
    v794.ListsBy(321, lists).By({23, 24});
    v795.ListsBy(321, lists).ListsBy(510, lists).By({23, 24});
    for (Variant* v : {&v794, &v795}) {
        for (const auto& [opener, member] : names) v->Alias(opener, member);
        Filters(*v);
        // The cutoff edits follow their types from the start.
        Register(std::move(*v));
    }
}

void RegisterPlain()
{
    const Catalog& it = It();
    const char* const running = "\"Running Time (sec)\"";
    const char* const sampling = "\"Sampling Time (sec)\"";
    auto reg = [&](int id, const Order& order, Attrs attrs, std::vector<int> by,
                   const char* caption = kCaption,
                   const std::map<std::string, std::string>& names = {}) {
        Variant v(id, caption, it, Compose(order, attrs));
        Register(v.Aliases(names).By(std::move(by)));
    };
    // The openers of the two-electrode sampling dialogs call their run time the sampling time.
    const std::map<std::string, std::string> samplingTime = {{"m_fSamplingTime", "m_fRunTime"}};
    reg(460,
        {"m_fInitE", "m_fQuietTime", "m_fRunTime", "m_fSampleInterval", "m_nSensIndex",
         "m_nScalesIndex"},
        {{"m_fSampleInterval", "0.00002..50"}, {"m_nSensIndex", "S8"}}, {3});
    reg(599,
        {"m_nSensIndex", "m_nScalesIndex", "m_fInitE", "m_fQuietTime", "m_fSampleInterval",
         "m_fRunTime", "m_bAuxRecording"},
        {{"m_fSampleInterval", "0.000005..50"}, {"m_nSensIndex", "S7"}}, {4});
    const Order o484 = {"m_fInitE",   "m_fQuietTime", "m_fSampleInterval",
                        "m_fRunTime", "m_nSensIndex", "m_nScalesIndex"};
    const Attrs r484 = {{"m_fInitE", "-2..2"},
                        {"m_fSampleInterval", "0.00005..10"},
                        {"m_fRunTime", std::string("0.01..10000000 ") + running},
                        {"m_nSensIndex", "S1"}};
    reg(484, o484, r484, {6});
    reg(620, o484, With(r484, {{"m_fInitE", "-2.4..2.4"}, {"m_nSensIndex", "S14"}}), {7});
    const Order o485 = {"m_bE2On",       "m_bI2On",           "m_fE2Potential", "m_fInitE",
                        "m_fQuietTime",  "m_fSampleInterval", "m_fRunTime",     "m_nSensIndex",
                        "m_nSensIndex2", "m_nScalesIndex"};
    const Attrs r485 = With(r484, {{"m_fE2Potential", "-2..2"},
                                   {"m_fRunTime", std::string("0.01..10000000 ") + sampling},
                                   {"m_nSensIndex2", "S1"}});
    reg(485, o485, r485, {6});
    reg(621, o485,
        With(r485, {{"m_fE2Potential", "-2.4..2.4"},
                    {"m_fInitE", "-2.4..2.4"},
                    {"m_nSensIndex", "S4"},
                    {"m_nSensIndex2", "S4"}}),
        {7});
    const Order o364 = {"m_nSensIndex", "m_nScalesIndex",    "m_fInitE",
                        "m_fQuietTime", "m_fSampleInterval", "m_fRunTime"};
    const Attrs r364 = {{"m_fSampleInterval", "0.000005..50"}};
    reg(364, Join({o364, {"m_bQcmOn"}}),
        With(r364, {{"m_bQcmOn", "\"QCM On When SI >= 0.001 s\""}}), {10});
    reg(585, Join({o364, {"m_bAuxRecording", "m_bHighResAdc", "m_bQcmOn"}}), r364, {11});
    reg(775,
        {"m_fInitE", "m_fQuietTime", "m_fRunTime", "m_fSampleInterval", "m_bAuxRecording",
         "m_nSensIndex", "m_nScalesIndex", "m_bQcmOn"},
        {{"m_bAuxRecording", "\"Auxiliary Signal Recording When SI >= 0.005 s\""},
         {"m_nSensIndex", "S5"}},
        {12}, "Amperometric i-t Curve");
    reg(253, {"m_fInitE", "m_fQuietTime", "m_fSampleInterval", "m_fRunTime", "m_nSensIndex"},
        {{"m_fSampleInterval", "0.000003..50"}}, {14});
    const Order o335 = {"m_fInitE",        "m_fQuietTime", "m_fRunTime",    "m_fSampleInterval",
                        "m_bAuxRecording", "m_nSensIndex", "m_nScalesIndex"};
    reg(335, o335,
        {{"m_fSampleInterval", "0.000002..50"},
         {"m_bAuxRecording", "\"Auxiliary Signal Recording When SI > 0.01 s\""}},
        {15});
    const Order o519 = Join({o335, {"m_bHighResAdc"}});
    reg(519, o519, {{"m_fSampleInterval", "0.0000004..50"}}, {16});
    reg(528, Join({o519, {"m_bE2On", "m_bI2On", "m_nSensIndex2", "m_fE2Potential"}}),
        {{"m_fSampleInterval", "0.0000004..50"}}, {20});
    reg(201,
        {"m_bE2On", "m_bI2On", "m_fE2Potential", "m_fInitE", "m_fQuietTime", "m_fSampleInterval",
         "m_fRunTime", "m_nSensIndex", "m_nSensIndex2"},
        {{"m_fSampleInterval", "0.000003..100"}, {"m_nSensIndex", "S5"}, {"m_nSensIndex2", "S12"}},
        {18});
    reg(350,
        {"m_bAuxRecording", "m_bE2On", "m_bI2On", "m_nSensIndex", "m_nSensIndex2", "m_fE2Potential",
         "m_fInitE", "m_fQuietTime", "m_fSampleInterval", "m_fRunTime", "m_nScalesIndex"},
        {{"m_bAuxRecording", "\"Auxiliary Signal Recording if Sample Interval >= 0.01 s\""},
         {"m_fSampleInterval", "0.000002..100"},
         {"m_nSensIndex2", "S11"}},
        {19});
    const Order o202 = {"m_bExtTrigger", "m_fInitE",     "m_fQuietTime",  "m_fSampleInterval",
                        "m_fRunTime",    "m_nSensIndex", "m_nScalesIndex"};
    const Attrs r202 = {{"m_fInitE", "-2..2"},
                        {"m_fSampleInterval", "0.0025..100"},
                        {"m_fRunTime", std::string("20..10000000 ") + running},
                        {"m_nSensIndex", "S6"}};
    const Order o203 = {"m_bE2On",      "m_bI2On",       "m_bExtTrigger",     "m_fE2Potential",
                        "m_fInitE",     "m_fQuietTime",  "m_fSampleInterval", "m_fRunTime",
                        "m_nSensIndex", "m_nSensIndex2", "m_nScalesIndex"};
    const Attrs r203 = With(r202, {{"m_fE2Potential", "-2..2"},
                                   {"m_fRunTime", std::string("20..10000000 ") + sampling},
                                   {"m_nSensIndex2", "S6"}});
    reg(202, o202, r202, {22});
    reg(203, o203, r203, {22}, kCaption, samplingTime);
    reg(313, o202, With(r202, {{"m_fInitE", "-3.275..3.275"}, {"m_nSensIndex", "S2"}}), {25});
    reg(314, o203,
        With(r203, {{"m_fInitE", "-3.275..3.275"},
                    {"m_fE2Potential", "-3.275..3.275"},
                    {"m_nSensIndex", "S2"},
                    {"m_nSensIndex2", "S2"}}),
        {25}, kCaption, samplingTime);
    const Order o566 = {"m_fInitE",        "m_fQuietTime", "m_fRunTime",    "m_fSampleInterval",
                        "m_bAuxRecording", "m_nSensIndex", "m_nScalesIndex"};
    const Attrs r566 = {
        {"m_fSampleInterval", "0.00002..50"}, {"m_nSensIndex", "S2"}, {"m_nSensIndex2", "S2"}};
    reg(566, Join({o566, {"m_bExtTrigger"}}), r566, {26});
    reg(567,
        Join({o566, {"m_bE2On", "m_bI2On", "m_nSensIndex2", "m_fE2Potential", "m_bExtTrigger"}}),
        r566, {26});

    const Catalog charge{{
        FloatSlot("m_fInitE", 134, "Charge-Discharge E (V)", -5, 5),
        FloatSlot("m_fSampleInterval", 138, "Sample Interval (sec)", 0.2, 50),
        FloatSlot("m_fRunTime", 158, "Run Time (sec)", 1, 10000000),
        ListSlot("m_nSensIndex", 321, "Sensitivity (A/V)", "S19"),
        CheckSlot("m_bAutoSens", 523, "Auto Sens"),
    }};
    Register(Variant(803, "Potentiostatic Charge-Discharge Parameters", charge,
                     "m_fInitE, m_fRunTime, m_fSampleInterval, m_bAutoSens, m_nSensIndex")
                 .By({9}));
}

} // namespace

void RegisterItVariants()
{
    RegisterEight();
    RegisterFiltered();
    RegisterPlain();
}

} // namespace variants
