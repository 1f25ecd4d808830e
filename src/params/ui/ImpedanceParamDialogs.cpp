// Parameter dialogs of the impedance techniques: A.C. impedance with its decade-band table
// (cycles or averaging and points per decade per band, the measurement mode above 100 Hz and
// the sensitivity scale, automatic or set per band in the manual sensitivity dialog),
// impedance against potential and impedance against time.
#include "params/ui/ParamDialogRegistry.h"

#include "platform/Prompt.h"

#include <QAbstractButton>
#include <QSignalBlocker>

#include <algorithm>
#include <array>

namespace paramdlg {

using namespace paramrows;

namespace {

constexpr int kBands = 11;

// Whole-number edit of a float band value: shown as the value plus 0.1, truncated.
vnk::ui::Member<P> WholeCycles(std::size_t band)
{
    vnk::ui::Member<P> m;
    m.get = [band](const P& p) {
        return double(vnk::ui::TruncToInt(double(p.m_fBandCycles[band]) + 0.1));
    };
    m.set = [band](P& p, double v) { p.m_fBandCycles[band] = float(v); };
    return m;
}

const std::vector<std::string> kBiasDcList = {"Off", "Below 0.01 Hz", "Below 1 Hz", "Below 100 Hz",
                                              "On"};

R BiasDc(const char* label) { return R::List(1338, label, &P::m_bBiasDCCurrent, kBiasDcList); }

R Amplitude(double lo, double hi)
{
    return R::Float(154, "&Amplitude (V)", &P::m_fAmplitude, lo, hi).Unit("V");
}

R CyclesBelow10Hz()
{
    return R::Int(465, "&Cycles (below 10 Hz)", WholeCycles(CTechParams::kCyclesBelow10HzElement),
                  1, 100);
}

std::vector<std::string> WithAutomatic(const std::vector<std::string>& entries)
{
    std::vector<std::string> out{"Automatic"};
    out.insert(out.end(), entries.begin(), entries.end());
    return out;
}

R ImpSensitivity()
{
    return R::List(321, "&Sensitivity (A/V)",
                   Elem(&P::m_nBandSensIndex, CTechParams::kImpSensIndexElement),
                   WithAutomatic(kSensitivityList))
        .Unit("A/V");
}

// ---- A.C. impedance (826) ----

const char* const kCycles = "Avrg/Cycles";
const char* const kPoints = "Points / Decade Freq";
const char* const kMode = "Measurement Mode above 100 Hz";
const char* const kScale = "Sensitivity Scale Setting";

// Place in the form: the common values, then the bands from the highest down in the cycles
// box and in the points box, then the mode and the sensitivity scale.
constexpr int kCyclesRank = 100, kPointsRank = 200, kModeRank = 300, kScaleRank = 400;

// Band rows by band (100K - 1M Hz first): label, cycles edit, points edit and its element.
struct BandRow {
    const char* label;
    int cyclesId;
    int pointsId;
    int pointsElement;
};
// clang-format off
constexpr BandRow kBandRows[kBands] = {
    {"100K - 1M Hz :", 283, 1419, 10},         {"10K - 100K Hz :", 279, 1420, 9},
    {"1K - 10K Hz :", 280, 1421, 8},           {"100 - 1K Hz :", 281, 1422, 7},
    {"10 - 100 Hz :", 282, 1423, 6},           {"1 - 10 Hz :", 1409, 1424, 5},
    {"0.1 - 1 Hz (cycles)", 466, 1425, 0},     {"0.01 - 0.1 Hz (cycles)", 467, 1426, 1},
    {"0.001 - 0.01 Hz (cycles)", 468, 1427, 2}, {".0001 - .001 Hz (cycles)", 470, 1428, 3},
    {".00001 - .0001 Hz (cyc)", 471, 1429, 4},
};
// clang-format on

R CyclesRow(int band)
{
    const BandRow& b = kBandRows[band];
    if (band >= 6) {
        const int hi = band == 10 ? 4 : band == 9 ? 16 : 25;
        return R::Int(b.cyclesId, b.label, WholeCycles(std::size_t(band)), 1, hi)
            .In(kCycles)
            .Rank(kCyclesRank + band);
    }
    const double lo = band <= 2 ? 0.1 : 1, hi = band <= 2 ? 4 : 256;
    return R::Float(b.cyclesId, b.label, Elem(&P::m_fBandCycles, std::size_t(band)), lo, hi)
        .In(kCycles)
        .Rank(kCyclesRank + band);
}

R PointsRow(int band)
{
    const BandRow& b = kBandRows[band];
    return R::Int(b.pointsId, b.label, Elem(&P::m_nPointsPerDecade, std::size_t(b.pointsElement)),
                  0, 100)
        .In(kPoints)
        .Rank(kPointsRank + band);
}

Table AcImpedanceTable()
{
    std::vector<R> rows = {
        Amplitude(1e-5, 0.7),
        InitE(),
        R::Float(159, "&High Frequency (Hz)", &P::m_fHighFreq, 0.0001, 1000000).Unit("Hz"),
        R::Float(469, "&Low Frequency (Hz)", &P::m_fLowFreq, 1e-5, 100000).Unit("Hz"),
        QuietTime(),
    };
    for (int band = 6; band < kBands; ++band) rows.push_back(CyclesRow(band));
    rows.push_back(BiasDc("Bias DC Current During Run :"));
    // The points per decade from the lowest band up, then 1420, 1421, 1422 and 1419.
    for (int band : {10, 9, 8, 7, 6, 5, 4, 1, 2, 3, 0}) rows.push_back(PointsRow(band));
    for (int band : {5, 1, 2, 3, 0, 4}) rows.push_back(CyclesRow(band));
    rows.push_back(R::Radio(201, kMode, &P::m_nImpMode, {"FT", "Single Freq.", "Galvanostatic"})
                       .In(kMode)
                       .Rank(kModeRank));
    rows.push_back(R::Check(508, "Automatic", nullptr).In(kScale).Rank(kScaleRank));
    rows.push_back(R::Button(507, "Manual").In(kScale).Rank(kScaleRank));
    return MakeTable(826, "A.C. Impedance Parameters", rows);
}

// ---- Manual sensitivity (674) ----

struct SManualSens {
    std::array<int32_t, kBands> bands; // list positions, highest band first
    int32_t automatic = 1;             // the caller's Automatic state (not used here)
    SManualSens() { bands.fill(-1); }
};

using MR = vnk::ui::Control<SManualSens>;

vnk::ui::Member<SManualSens> BandList(std::size_t band)
{
    vnk::ui::Member<SManualSens> m;
    m.get = [band](const SManualSens& s) { return double(s.bands[band]); };
    m.set = [band](SManualSens& s, double v) { s.bands[band] = int32_t(v); };
    return m;
}

const vnk::ui::DialogTable<SManualSens>& ManualSensTable()
{
    static const auto table = [] {
        static const char* const kLabels[kBands] = {
            "100K - 1&M Hz",   "10&K - 100K Hz",    "1K - 10K &Hz",       "100 - 1000 H&z",
            "1&0 - 100 Hz",    "&1 - 10 Hz",        "0.1 - 1 Hz",         "0.01 - 0.1 Hz",
            "0.001 - 0.01 Hz", "0.0001 - 0.001 Hz", "0.00001 - 0.0001 Hz"};
        std::vector<std::string> entries{"Automatic", "1.e-000"};
        entries.insert(entries.end(), kSensitivityList.begin(), kSensitivityList.end());
        vnk::ui::DialogTable<SManualSens> t{674, "Manual Sensitivity Setting", {}};
        for (int band = 0; band < kBands; ++band) {
            const int id = band == 0 ? 520 : 508 + band;
            t.controls.push_back(MR::List(id, kLabels[band], BandList(std::size_t(band)), entries)
                                     .In("Sensitivity (A/V)"));
        }
        t.controls.push_back(MR::Button(519, "&Automatic"));
        return t;
    }();
    return table;
}

class CManualSensDlg674 : public vnk::ui::CTableDialog {
public:
    explicit CManualSensDlg674(SManualSens& values, QWidget* parent)
        : CTableDialog(ManualSensTable(), values, parent), m_values(values)
    {
    }

protected:
    void OnControlChanged(int id) override
    {
        if (id != 519) return;
        m_values.bands.fill(0);
        UpdateData(false);
    }

private:
    SManualSens& m_values;
};

class CImpParamDlg826 : public vnk::ui::CTableDialog {
public:
    explicit CImpParamDlg826(CTechParams& work) : CTableDialog(Table826(), work), m_work(work)
    {
        std::copy(std::begin(work.m_nBandSensIndex), std::end(work.m_nBandSensIndex),
                  m_bands.begin());
    }

    bool OnOK() override
    {
        std::copy(m_bands.begin(), m_bands.end(), std::begin(m_work.m_nBandSensIndex));
        return CTableDialog::OnOK();
    }

protected:
    void OnInitDialog() override
    {
        DeriveAutomatic();
        ShowAutomatic();
    }
    void OnControlChanged(int id) override
    {
        if (id == 508) OnAutomatic();
        else if (id == 507) OnManual();
    }

private:
    static const Table& Table826()
    {
        static const Table table = AcImpedanceTable();
        return table;
    }
    void DeriveAutomatic()
    {
        m_automatic =
            std::all_of(m_bands.begin(), m_bands.end(), [](int32_t v) { return v == 0; }) ? 1 : 0;
    }
    void ShowAutomatic()
    {
        if (auto* box = qobject_cast<QAbstractButton*>(Item(508))) {
            const QSignalBlocker block(box);
            box->setChecked(m_automatic != 0);
        }
    }
    void OnAutomatic()
    {
        if (!m_automatic) {
            m_automatic = 1;
            m_bands.fill(0);
        }
        ShowAutomatic();
    }
    void OnManual()
    {
        SManualSens values;
        values.automatic = m_automatic;
        std::copy(m_bands.begin(), m_bands.end(), values.bands.begin());
        CManualSensDlg674 dlg(values, this);
        if (dlg.DoModal() != vnk::IDOK) return;
        m_bands = values.bands;
        DeriveAutomatic();
        ShowAutomatic();
    }

    CTechParams& m_work;
    std::array<int32_t, kBands> m_bands{};
    int32_t m_automatic = 1;
};

} // namespace

void RegisterImpedanceParamDialogs()
{
    Register(826, [](CTechParams& work) { return std::make_unique<CImpParamDlg826>(work); });
    // clang-format off
    Register(MakeTable(642, "Impedance - Potential Parameters", {
        Amplitude(0.001, 1.5),
        FinalE(),
        InitE(),
        R::Float(157, "&Frequency (Hz)", &P::m_fFrequency, 0.0001, 100000).Unit("Hz"),
        R::Float(153, "Incr &E (V)", &P::m_fIncrE, 0.001, 0.25).Unit("V"),
        QuietTime(),
        ImpSensitivity(),
        CyclesBelow10Hz(),
        BiasDc("Bias DC Current"),
    }));
    Register(MakeTable(643, "Impedance - Time Parameters", {
        Amplitude(0.0001, 1.5),
        CyclesBelow10Hz(),
        InitE(),
        R::Float(157, "&Frequency (Hz)", &P::m_fFrequency, 0.0001, 1000000).Unit("Hz"),
        R::Float(156, "&Sample Interval (sec)", &P::m_fSampleInterval, 1, 20000).Unit("s"),
        QuietTime(),
        R::Float(158, "&Run Time (sec)", &P::m_fRunTime, 1, 500000).Unit("s"),
        ImpSensitivity(),
        BiasDc("Bias DC Current"),
    }));
    // clang-format on
}

} // namespace paramdlg
