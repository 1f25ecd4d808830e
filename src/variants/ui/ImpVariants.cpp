// The impedance dialogs: A.C. impedance with its per-band table and manual sensitivity per band
// (a "Manual" sub-dialog), Impedance - Potential and Impedance - Time.
#include "variants/ui/VariantTable.h"

#include "platform/Prompt.h"
#include "platform/ui/CTableDialog.h"
#include "variants/ui/VariantLists.h"

#include <QApplication>

namespace variants {
namespace {

// Decade bands from 10^k to 10^(k+1) Hz, k = 5 .. -5, with their member suffixes.
const char* const kDec[11] = {"Dec5",  "Dec4",  "Dec3",  "Dec2",  "Dec1", "Dec0",
                              "DecM1", "DecM2", "DecM3", "DecM4", "DecM5"};
enum Band { D5, D4, D3, D2, D1, D0, M1, M2, M3, M4, M5 };

std::string Name(const char* stem, int band) { return std::string(stem) + kDec[band]; }

std::string BandSens(int k) { return "m_nBandSensIndex" + std::to_string(k); }

// The sub-dialogs "Manual Sensitivity Setting": one list per band, highest band first.
struct SubDialog {
    int id;
    int bands;
    const char* list;
};

void RegisterManualSens(const SubDialog& s)
{
    static const char* const labels[11] = {
        "100K - 1M Hz",    "10K - 100K Hz",     "1K - 10K Hz",        "100 - 1000 Hz",
        "10 - 100 Hz",     "1 - 10 Hz",         "0.1 - 1 Hz",         "0.01 - 0.1 Hz",
        "0.001 - 0.01 Hz", "0.0001 - 0.001 Hz", "0.00001 - 0.0001 Hz"};
    const int first = 11 - s.bands;
    Catalog c;
    std::vector<std::string> order;
    std::vector<int> lists;
    for (int k = 0; k < s.bands; ++k) {
        const int id = first + k == 0 ? 520 : 508 + first + k;
        c.slots.push_back(
            ListSlot(BandSens(k), id, labels[first + k], s.list, "Sensitivity (A/V)"));
        order.push_back(BandSens(k));
        lists.push_back(id);
    }
    order.push_back("m_bAutoSens");
    Variant v(s.id, "Manual Sensitivity Setting", c, Compose(order, {{"m_bAutoSens", "plain =1"}}));
    v.table.controls.push_back(Row::Button(519, "Automatic"));
    // "Automatic" selects the automatic entry in every list and leaves the flag alone.
    v.On(
        519,
        [bands = s.bands](Model& m, int) {
            for (int k = 0; k < bands; ++k) m.Set(BandSens(k), 0);
        },
        lists);
    Register(std::move(v));
}

// The flag is set exactly while every band is automatic.
void DeriveAutomatic(Model& m, int bands)
{
    bool automatic = true;
    for (int k = 0; k < bands; ++k) automatic = automatic && m.Get(BandSens(k)) == 0;
    m.Set("m_bAutoSens", automatic ? 1 : 0);
}

// "Manual": the band indexes go into the sub-dialog (as many as both have, highest band
// first) and come back only on OK; "Automatic" sets every band automatic when it was not.
void ManualSensitivity(Variant& v, int bands, int sub, int shared)
{
    for (int k = 0; k < bands; ++k) v.Plain(BandSens(k));
    v.table.prepare = [bands](Model& m) { DeriveAutomatic(m, bands); };
    v.table.controls.push_back(Row::Button(507, "Manual").In("Sensitivity Scale Setting"));
    v.On(507,
         [bands, sub, shared](Model& m, int) {
             const Variant* s = Find(sub);
             if (!s) return;
             SeriesDialogCall members;
             members.dialogId = sub;
             members.members = s->defaults;
             members.Set("m_bAutoSens", m.Get("m_bAutoSens"));
             for (int k = 0; k < shared; ++k) members.Set(BandSens(k), m.Get(BandSens(k)));
             vnk::ui::CTableDialog dlg(s->table, members, QApplication::activeModalWidget());
             if (dlg.DoModal() != vnk::IDOK) return;
             for (int k = 0; k < shared; ++k) m.Set(BandSens(k), members.Get(BandSens(k)));
             DeriveAutomatic(m, bands);
         },
         {508});
    v.On(508,
         [bands](Model& m, int) {
             if (m.Get("m_bAutoSens") != 0) return;
             m.Set("m_bAutoSens", 1);
             for (int k = 0; k < bands; ++k) m.Set(BandSens(k), 0);
         },
         {508});
}

// "FT" and "Single Freq." kept in the flag m_bFtMode (1 FT) by their handlers.
void FtMode(Variant& v)
{
    vnk::ui::Member<Model> shown;
    shown.get = [](const Model& m) { return m.Get("m_bFtMode") != 0 ? 0.0 : 1.0; };
    Row r = Row::Radio(201, "", shown, {"FT", "Single Freq."}).OnChange([](Model& m, int pos) {
        m.Set("m_bFtMode", pos == 0 ? 1 : 0);
    });
    r.group = "Measurement Mode above 100 Hz";
    v.table.controls.push_back(r);
}

const char* const kAcCaption = "A.C. Impedance Parameters";
const char* const kScale = "Sensitivity Scale Setting";

std::vector<Slot> Head()
{
    return {FloatSlot("m_fAmplitude", 154, "Amplitude (V)", 0.0001, 1.5),
            FloatSlot("m_fInitE", 134, "Init E (V)", -10, 10),
            FloatSlot("m_fHighFreq", 159, "High Frequency (Hz)", 0.001, 100000),
            FloatSlot("m_fLowFreq", 469, "Low Frequency (Hz)", 1e-05, 10000),
            FloatSlot("m_fQuietTime", 139, "Quiet Time (sec)", 0, 100000),
            CheckSlot("m_bAutoSens", 508, "Automatic", kScale)};
}

// The band table: cycles (or time) and points per band.
const int kCycleIds[11] = {283, 279, 280, 281, 282, 1409, 466, 467, 468, 470, 471};
const int kPointEdits[11] = {1419, 1420, 1421, 1422, 1423, 1424, 1425, 1426, 1427, 1428, 1429};
const int kPointLists[11] = {0, 1075, 1076, 1077, 1078, 1079, 1068, 1071, 1072, 1073, 1074};
const double kLowCycles[5] = {25, 25, 25, 16, 4};

std::vector<Slot> Bands(const char* group, const char* const labels[11], bool floats,
                        const char* points)
{
    std::vector<Slot> s;
    for (int b = D5; b <= M5; ++b) {
        if (!labels[b]) continue;
        if (b >= M1)
            s.push_back(IntSlot(Name("m_nCycles", b), kCycleIds[b], labels[b], 1,
                                kLowCycles[b - M1], group));
        else if (floats)
            s.push_back(FloatSlot(Name("m_fCycles", b), kCycleIds[b], labels[b], b <= D3 ? 0.1 : 1,
                                  b <= D3 ? 4 : 256, group));
        else s.push_back(IntSlot(Name("m_nCycles", b), kCycleIds[b], labels[b], 1, 100, group));
        if (!points)
            s.push_back(IntSlot(Name("m_nPoints", b), kPointEdits[b], "Points / Decade Freq", 0,
                                100, group));
        else
            s.push_back(ListSlot(Name("m_nPointsIndex", b), kPointLists[b], "Points / Decade Freq",
                                 points, group));
    }
    return s;
}

// The openers' names of the band members.
std::map<std::string, std::string> BandNames(int bands)
{
    static const char* const opener[11] = {
        nullptr,    "10KTo100KHz", "1KTo10KHz",     "100To1KHz",     "10To100Hz",      "1To10Hz",
        "0p1To1Hz", "0p01To0p1Hz", "0p001To0p01Hz", "P0001ToP001Hz", "P00001ToP0001Hz"};
    std::map<std::string, std::string> a;
    for (int b = D4; b <= M5; ++b) {
        a["m_nBand" + std::string(opener[b]) + "Cycles"] = Name("m_nCycles", b);
        a["m_nCyclesBand" + std::string(opener[b])] = Name("m_nCycles", b);
        a["m_nBand" + std::string(opener[b]) + "PointsIndex"] = Name("m_nPointsIndex", b);
    }
    for (int k = 0; k < bands; ++k) {
        a["m_nManualSensIndex" + std::to_string(k)] = BandSens(k);
        a["m_nBandSensIndex[" + std::to_string(k) + "]"] = BandSens(k);
    }
    a["m_fBand1To100HzTime"] = "m_fTime1To100Hz";
    return a;
}

void RegisterAcImpedance()
{
    AddList("points", {"12", "6", "4", "3", "2", "1"});
    AddList("points or none", {"12", "6", "4", "3", "2", "1", "0"});
    AddList("bias DC", {"Off", "Below 0.01 Hz", "Below 1 Hz", "Below 100 Hz", "On"});
    const Slot bias = ListSlot("m_nBiasDCCurrent", 1338, "Bias DC Current During Run :", "bias DC");
    const char* const measuring = "Measuring Time or Cycles and Points";

    // 671: every band, cycles and points as edits, the mode radios exchanged.
    {
        static const char* const labels[11] = {"100K - 1M Hz :",
                                               "10K - 100K Hz :",
                                               "1K - 10K Hz :",
                                               "100 - 1K Hz :",
                                               "10 - 100 Hz :",
                                               "1 - 10 Hz :",
                                               "0.1 - 1 Hz (cycles)",
                                               "0.01 - 0.1 Hz (cycles)",
                                               "0.001 - 0.01 Hz (cycles)",
                                               ".0001 - .001 Hz (cycles)",
                                               ".00001 - .0001 Hz (cyc)"};
        Catalog c{Head()};
        c = c.With(Bands(measuring, labels, true, nullptr));
        c = c.With({bias, RadioSlot("m_nImpMode", 201, "", {"FT", "Single Freq."},
                                    "Measurement Mode above 100 Hz")});
        // clang-format off
        const std::vector<std::string> order = {
            "m_fAmplitude",   "m_fInitE",       "m_fHighFreq",    "m_fLowFreq",     "m_fQuietTime",   "m_nCyclesDecM1",
            "m_nCyclesDecM2", "m_nCyclesDecM3", "m_nCyclesDecM4", "m_nCyclesDecM5", "m_nBiasDCCurrent", "m_nPointsDecM5",
            "m_nPointsDecM4", "m_nPointsDecM3", "m_nPointsDecM2", "m_nPointsDecM1", "m_nPointsDec0",  "m_nPointsDec1",
            "m_nPointsDec4",  "m_nPointsDec3",  "m_nPointsDec2",  "m_nPointsDec5",  "m_fCyclesDec0",  "m_fCyclesDec4",
            "m_fCyclesDec3",  "m_fCyclesDec2",  "m_fCyclesDec5",  "m_fCyclesDec1",  "m_nImpMode",     "m_bAutoSens"};
        // clang-format on
        std::map<std::string, std::string> attrs = {{"m_fAmplitude", "0.00001..0.7"},
                                                    {"m_fHighFreq", "0.0001..2000000"},
                                                    {"m_fLowFreq", "0.00001..100000"},
                                                    {"m_bAutoSens", "shown =1"}};
        for (int b = M1; b <= M5; ++b) attrs[Name("m_nCycles", b)] = "=1";
        for (int b = D5; b <= M5; ++b) attrs[Name("m_nPoints", b)] = "=10";
        for (int b = D5; b <= D0; ++b) attrs[Name("m_fCycles", b)] = "=1";
        attrs["m_nBiasDCCurrent"] = "=0";
        Variant v(671, kAcCaption, c, Compose(order, attrs));
        ManualSensitivity(v, 11, 674, 11);
        // The opener's names: its cycles and points counted from its own ends of the table.
        const char* const cycles[6] = {"m_fCyclesDec0", "m_fCyclesDec4", "m_fCyclesDec3",
                                       "m_fCyclesDec2", "m_fCyclesDec5", "m_fCyclesDec1"};
        for (int k = 0; k < 6; ++k) v.Alias("m_fCycles" + std::to_string(k + 1), cycles[k]);
        for (int b = M1; b <= M5; ++b)
            v.Alias("m_nCycles" + std::to_string(b - M1 + 1), Name("m_nCycles", b));
        for (int k = 0; k < 11; ++k)
            v.Alias("m_nPointsPerDecade" + std::to_string(k + 1), order[size_t(11 + k)]);
        Register(v.Aliases(BandNames(11)).By({13}));
    }

    // 664: ten bands, whole cycles, points lists with "0"; 525: five low bands and one time
    // for 1 - 100 Hz; 336: four low bands, no bias; FT mode by handlers in all three.
    static const char* const labels664[11] = {
        nullptr,           "10K - 100K Hz",   "1K - 10K Hz",      "100 - 1K Hz",
        "10 - 100 Hz",     "1 - 10 Hz",       "0.1 - 1 Hz",       "0.01 - 0.1 Hz",
        "0.001 - 0.01 Hz", ".0001 - .001 Hz", ".00001 - .0001 Hz"};
    static const char* const labels525[11] = {nullptr,
                                              nullptr,
                                              nullptr,
                                              nullptr,
                                              nullptr,
                                              nullptr,
                                              "0.1 - 1 Hz",
                                              "0.01 - 0.1 Hz",
                                              "0.001 - 0.01 Hz",
                                              ".0001 - .001 Hz",
                                              ".00001 - .0001 Hz"};
    static const char* const labels336[11] = {
        nullptr,      nullptr,         nullptr,           nullptr,           nullptr, nullptr,
        "0.1 - 1 Hz", "0.01 - 0.1 Hz", "0.001 - 0.01 Hz", ".0001 - .001 Hz", nullptr};
    struct Ac {
        int id;
        const char* const* labels;
        const char* points;
        const char* group;
        int bands, sub, shared;
        std::vector<int> by;
    };
    const Ac forms[] = {
        {664, labels664, "points or none", measuring, 10, 665, 10, {5, 12, 17, 21}},
        {525, labels525, "points", measuring, 10, 157, 10, {16, 20}},
        {336, labels336, "points", "Cycles and Points", 9, 157, 9, {4, 10, 11, 15, 19}},
    };
    for (const Ac& f : forms) {
        Catalog c{Head()};
        c = c.With(Bands(f.group, f.labels, false, f.points));
        std::vector<std::string> order = {"m_fAmplitude"};
        std::map<std::string, std::string> attrs = {{"m_bAutoSens", "shown =1"}};
        for (int b = M1; b <= M5; ++b)
            if (f.labels[b]) order.push_back(Name("m_nCycles", b));
        for (const char* n : {"m_fInitE", "m_fHighFreq", "m_fLowFreq", "m_fQuietTime"})
            order.push_back(n);
        for (int b = M1; b <= M5; ++b)
            if (f.labels[b]) order.push_back(Name("m_nPointsIndex", b));
        if (f.id != 336) {
            c = c.With({bias});
            order.push_back("m_nBiasDCCurrent");
        }
        if (f.id == 664) {
            for (int b : {D0, D1, D4, D3, D2}) order.push_back(Name("m_nCycles", b));
            for (int b : {D0, D1, D4, D3, D2}) order.push_back(Name("m_nPointsIndex", b));
            for (int b = D4; b <= D0; ++b) attrs[Name("m_nCycles", b)] = "=1";
            for (int b = M1; b <= M5; ++b) attrs[Name("m_nCycles", b)] = "=1";
        }
        if (f.id == 525) {
            c = c.With({FloatSlot("m_fTime1To100Hz", 278, "1 - 100 Hz (sec)", 1, 10, f.group)});
            order.push_back("m_fTime1To100Hz");
        }
        if (f.id == 336) {
            attrs["m_fAmplitude"] = "0.0001..0.4";
            attrs["m_fLowFreq"] = "0.0001..10000";
        }
        order.push_back("m_bAutoSens");
        order.push_back("m_bFtMode");
        attrs["m_bFtMode"] = "plain =1";
        Variant v(f.id, kAcCaption, c, Compose(order, attrs));
        FtMode(v);
        ManualSensitivity(v, f.bands, f.sub, f.shared);
        Register(v.Aliases(BandNames(f.bands)).By(f.by));
    }

    // 156: four cycles edits, zero correction, no table, no mode.
    {
        Catalog c{Head()};
        const char* const cycles[4] = {"Cycles (0.1-1Hz)", "Cycles (0.01-0.1Hz)",
                                       "Cycles (0.001-0.01Hz)", "Cycles (.0001-.001Hz)"};
        const double most[4] = {4096, 4096, 256, 16};
        for (int b = M1; b <= M4; ++b)
            c.slots.push_back(
                IntSlot(Name("m_nCycles", b), kCycleIds[b], cycles[b - M1], 1, most[b - M1]));
        c.slots.push_back(CheckSlot("m_bZeroCorrection", 450, "Zero Correction"));
        const std::vector<std::string> order = {
            "m_fAmplitude",   "m_nCyclesDecM1",    "m_nCyclesDecM2", "m_nCyclesDecM3",
            "m_nCyclesDecM4", "m_fInitE",          "m_fLowFreq",     "m_fHighFreq",
            "m_fQuietTime",   "m_bZeroCorrection", "m_bAutoSens"};
        Variant v(156, kAcCaption, c,
                  Compose(order, {{"m_fAmplitude", "0.001..0.4"},
                                  {"m_fLowFreq", "0.0001..10000"},
                                  {"m_bAutoSens", "shown =1"}}));
        ManualSensitivity(v, 9, 157, 9);
        Register(v.Aliases(BandNames(9)).By({14, 18}));
    }
}

// Impedance - Potential and Impedance - Time: single frequency, one sensitivity list.
void RegisterSingleFrequency()
{
    const Catalog c{{
        FloatSlot("m_fAmplitude", 154, "Amplitude (V)", 0.001, 0.4),
        FloatSlot("m_fFinalE", 135, "Final E (V)", -10, 10),
        IntSlot("m_nCyclesBelow10Hz", 465, "Cycles (below 10 Hz)", 1, 100),
        FloatSlot("m_fInitE", 134, "Init E (V)", -10, 10),
        FloatSlot("m_fFrequency", 157, "Frequency (Hz)", 0.0001, 100000),
        FloatSlot("m_fIncrE", 153, "Incr E (V)", 0.001, 0.25),
        FloatSlot("m_fSampleInterval", 156, "Sample Interval (sec)", 5, 20000),
        FloatSlot("m_fQuietTime", 139, "Quiet Time (sec)", 0, 100000),
        FloatSlot("m_fRunTime", 158, "Run Time (sec)", 100, 500000),
        ListSlot("m_nImpSensIndex", 321, "Sensitivity (A/V)", "S9"),
        ListSlot("m_nBiasDCCurrent", 1338, "Bias DC Current", "bias DC"),
    }};
    const std::vector<std::string> potential = {
        "m_fAmplitude", "m_fFinalE",    "m_fInitE",        "m_fFrequency",
        "m_fIncrE",     "m_fQuietTime", "m_nImpSensIndex", "m_nCyclesBelow10Hz"};
    const std::vector<std::string> time = {"m_fAmplitude", "m_nCyclesBelow10Hz", "m_fInitE",
                                           "m_fFrequency", "m_fSampleInterval",  "m_fQuietTime",
                                           "m_fRunTime",   "m_nImpSensIndex"};
    auto withBias = [](std::vector<std::string> o) {
        o.push_back("m_nBiasDCCurrent");
        return o;
    };
    const char* const impe = "Impedance - Potential Parameters";
    const char* const impt = "Impedance - Time Parameters";
    auto reg = [&](Variant v, std::vector<int> by) {
        Register(v.Alias("m_nSensIndex", "m_nImpSensIndex").By(std::move(by)));
    };
    reg(Variant(352, impe, c, Compose(potential, {})), {4, 10, 11, 14, 15, 18, 19});
    reg(Variant(545, impe, c, Compose(withBias(potential), {{"m_fAmplitude", "0.001..1.5"}})),
        {16, 20});
    reg(Variant(133, impt, c, Compose(time, {{"m_fAmplitude", "0.001..0.25"}})),
        {4, 10, 11, 14, 15});
    reg(Variant(544, impt, c,
                Compose(withBias(time), {{"m_fAmplitude", "0.001..1.5"},
                                         {"m_fSampleInterval", "2..20000"},
                                         {"m_fRunTime", "1..500000"}})),
        {16, 20});
    const std::vector<std::string> o200 = {
        "m_fAmplitude", "m_nCyclesBelow10Hz", "m_fInitE",        "m_fFrequency", "m_fQuietTime",
        "m_fRunTime",   "m_fSampleInterval",  "m_nImpSensIndex", "m_nSensScale"};
    Variant v200(200, impt, c,
                 Compose(o200, {{"m_fAmplitude", "0.001..0.25"}, {"m_nSensScale", "plain =1"}}));
    v200.ListsBy(321, {{1, "S15"}, {2, "S17"}, {vnk::ui::kOtherwise, ""}});
    reg(std::move(v200), {18, 19});
}

} // namespace

void RegisterImpVariants()
{
    RegisterManualSens({157, 10, "S9"});
    RegisterManualSens({665, 10, "S10"});
    RegisterManualSens({674, 11, "S10"});
    RegisterAcImpedance();
    RegisterSingleFrequency();
}

} // namespace variants
