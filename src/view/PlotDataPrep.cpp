// The frame of the plot-array preparation: copies, time axis, probe images, dispatch on the
// technique, the conventions the branches share, and the common branch.
#include "view/PlotDataPrep.h"

#include "platform/NumericCast.h"
#include "view/PlotModeTechniques.h"

#include <algorithm>
#include <cmath>

using namespace plottech;

namespace {
// Turns the working arrays into the present arrays that the view draws, together with the range of
// points to show. Run copies the blocks first, and the technique's branch then overwrites what its
// plot mode changes, often through ApplyMode, which looks up a table row, runs its special routine
// and applies the row. The branches share the range first, last, which Run clamps and stores at
// the end. Picking a range of sweep segments is a separate step that works on the state alone.
constexpr int kImageSide = 512;
}

CPlotDataPrep::CPlotDataPrep(PlotDataState& state) : s(state)
{
    len = std::max<long long>(0, s.dataLength);
    // One missing array sets the length to zero, which turns the guarded reads into 0 and the
    // guarded writes into nothing, so the branches need no null checks of their own for these
    // four.
    if (!s.m_pfX || !s.m_pfY || !s.m_pfDataX || !s.m_pfDataY) len = 0;
    // Only block 0 is sure to fit after this clamp; a later block may run past the end, where the
    // accessors drop it.
    n = int(std::clamp<long long>(s.m_nPoints, 0, len));
    const double f0 = s.m_fCrystalFrequency;
    // Negative, so that a falling crystal frequency shows as a gain in mass. For 8 MHz it is about
    // -1.41e-9 per hertz.
    k = -1.0 / (2.0 * f0 * f0 / 181093.0);
}

void CPlotDataPrep::CopyBlock(int block)
{
    // Widened before multiplying, since block times n could overflow an int.
    const long long base = (long long)block * n;
    for (int i = 0; i < n; ++i) {
        PutX(base + i, WX(base + i));
        PutY(base + i, WY(base + i));
    }
}

void CPlotDataPrep::ChannelChoice()
{
    // Channel 1 shows block 1 alone and channel 2 both blocks as one run; another value keeps the
    // range as it was.
    if (s.m_nDataPlotChannel == 1) SetRange(n, 2LL * n);
    else if (s.m_nDataPlotChannel == 2) SetRange(0, 2LL * n);
}

void CPlotDataPrep::DivideBlock(int block, double area)
{
    const long long base = (long long)block * n;
    for (int i = 0; i < n; ++i) PutY(base + i, WY(base + i) / area);
}

// Divides what is already in the present array, so earlier changes survive; DivideBlock starts
// again from the working values and would discard them. Calling this twice divides twice.
void CPlotDataPrep::DivideInPlace(int block, double area)
{
    const long long base = (long long)block * n;
    for (int i = 0; i < n; ++i) PutY(base + i, OY(base + i) / area);
}

void CPlotDataPrep::DivideRangeFromWorking(double area)
{
    // The range must be chosen before this call: points outside it stay undivided.
    for (long long i = std::max(0, first); i < last && i < len; ++i) PutY(i, WY(i) / area);
}

void CPlotDataPrep::DivideRangeInPlace(double area)
{
    for (long long i = std::max(0, first); i < last && i < len; ++i) PutY(i, OY(i) / area);
}

PlotModeContext CPlotDataPrep::Context() const
{
    PlotModeContext c;
    c.wx = s.m_pfX;
    c.wy = s.m_pfY;
    c.wy2 = s.m_pfY2;
    c.ox = s.m_pfDataX;
    c.oy = s.m_pfDataY;
    c.dataLength = len;
    c.n = n;
    c.massK = k;
    c.area = s.m_fDataElectrodeArea;
    c.density = s.m_bDataCurrentDensity;
    c.fitAppended = s.m_bFitAppended;
    c.qcm = s.m_bQcmRecording;
    c.fileData = s.m_bFileData;
    c.phaseDeg = s.m_fPhase;
    c.amplitude = s.m_fAmplitude;
    c.frequency = s.m_fFrequency;
    // These techniques hold the frequency fixed, so the angular frequency comes from the setting:
    // 100 Hz gives about 628.3 rad/s.
    if (s.m_nTechnique == IMPT || s.m_nTechnique == IMPE)
        c.fixedOmega = 6.2831855 * double(s.m_fFrequency);
    return c;
}

bool CPlotDataPrep::ApplyMode(int list, int mode)
{
    const PlotModeRow* row = FindPlotMode(s.m_nTechnique, list, mode);
    if (!row) return false;
    // Taken before the special routine runs, but its ox and oy point at the present arrays
    // themselves, so they lead to whatever that routine writes. The range and plot type are passed
    // separately for the same reason.
    const PlotModeContext c = Context();
    // The row exists, so the answer is true, but without a crystal recording the arrays and the
    // range stay as they were.
    if (row->need == PlotNeed::Qcm && !c.qcm) return true;
    // The special routine goes first because it fills the data and may move the range that the row
    // is then applied to.
    if (row->special != PlotSpecial::None) RunSpecial(*row);
    ApplyPlotModeRow(*row, c, first, last, s.m_nPlotType);
    return true;
}

void CPlotDataPrep::RunSpecial(const PlotModeRow& row)
{
    // clang-format off
    switch (row.special) {
    case PlotSpecial::None: break;
    case PlotSpecial::Cottrell: StepAbscissa(false); break;
    case PlotSpecial::Anson: StepAbscissa(true); break;
    case PlotSpecial::Charge: Charge(); break;
    case PlotSpecial::DerivDEdt: Derivative(false); break;
    case PlotSpecial::DerivDtdE: Derivative(true); break;
    case PlotSpecial::CpCapacity: CpCapacity(row.arg != 0); break;
    case PlotSpecial::CpCurrentBlock:
    case PlotSpecial::CpMassBlock:
    case PlotSpecial::CpAuxBlock:
    case PlotSpecial::CpAuxPair: CpBlocks(row.special); break;
    case PlotSpecial::RampCurrent: Ramp(false); break;
    case PlotSpecial::RampPower: Ramp(true); break;
    case PlotSpecial::GcdCapacity: GcdCapacity(row.arg != 0); break;
    case PlotSpecial::MeasuredCurrent: MeasuredCurrent(); break;
    case PlotSpecial::SecondRun: SecondRun(); break;
    case PlotSpecial::SsfSegment: {
        const int seg = row.arg;
        const auto end = [&](int sg) {
            return std::clamp<long long>(s.m_anDataSegmentEnd[sg], 0, n);
        };
        // The stored ends are cumulative, each the start of the next segment: ends of 100 and 250
        // make segment 1 the points [100, 250).
        const long long from = seg == 0 ? 0 : end(seg - 1);
        // An end smaller than the one before gives an empty range instead of a backward one.
        SetRange(from, std::max(from, end(seg)));
        break;
    }
    case PlotSpecial::SsfSweeps: SsfPack(0); break;
    case PlotSpecial::SsfSteps: SsfPack(1); break;
    case PlotSpecial::SsfAll: SsfPack(2); break;
    case PlotSpecial::SstepCurrent: {
        int count = 0;
        // The sweeps sit at the odd entries, and a positive rate marks one as run. Each sweep has
        // its own block of n points, so the count decides which blocks can be shown.
        for (int d : {1, 3, 5})
            if (s.m_afDataSweepRate[d] > 0.0f)
                ++count;
        switch (row.arg) {
        case 0: SetRange(0, n); break;
        case 1: count >= 2 ? SetRange(n, 2LL * n) : SetRange(0, 0); break;
        case 2: count == 3 ? SetRange(2LL * n, 3LL * n) : SetRange(0, 0); break;
        default: SetRange(0, (long long)count * n); break;
        }
        break;
    }
    case PlotSpecial::NoiseSpectrum: NoiseSpectrum(row.arg); break;
    case PlotSpecial::NoiseImpedance: NoiseImpedance(); break;
    case PlotSpecial::FtacvAcv:
    case PlotSpecial::FtacvDcv:
    case PlotSpecial::FtacvHarmonic:
    case PlotSpecial::FtacvHarmonicAcv:
    case PlotSpecial::FtacvSpectrum: break;  // run by the FT AC voltammetry branch itself
    }
    // clang-format on
}

void CPlotDataPrep::PrepareImages()
{
    if (!s.m_pfImage || !s.m_pfImage2 || !s.m_pfDataImage || !s.m_pfDataImage2) return;
    constexpr int cells = kImageSide * kImageSide;
    const int mode = s.m_nProbeMode;
    if (mode >= 0 && mode <= 2) {
        std::copy(s.m_pfImage, s.m_pfImage + cells, s.m_pfDataImage);
        std::copy(s.m_pfImage2, s.m_pfImage2 + cells, s.m_pfDataImage2);
    } else if (mode == 3) {
        const int q = s.m_nDataImageQuantity;
        if (q >= 0 && q <= 4) {
            for (int i = 0; i < cells; ++i) {
                const double a = s.m_pfImage[i], b = s.m_pfImage2[i];
                const double mod = std::sqrt(a * a + b * b);
                double v = 0.0;
                switch (q) {
                // A zero modulus has no logarithm; 0.001 stands in and draws as -3.
                case 0: v = std::log10(mod > 0.0 ? mod : 0.001); break;
                // The phase is negated and in degrees: a = 1, b = -1 gives 45.
                case 1: v = -std::atan2(b, a) * 180.0 / 3.1415927; break;
                case 2: v = mod; break;
                case 3: v = a; break;
                default: v = b; break;
                }
                s.m_pfDataImage[i] = float(v);
            }
        }
    }
    // Past this point the plain copies made above are partly overwritten: only cells inside the
    // scanned area become distances, the rest keep their currents.
    if (mode != 0 || s.m_nImageMode != 1) return;

    // Distance image: tip currents turned into tip-substrate distances.
    auto span = [](float dist, float& from, float& to) {
        if (dist > 0.0f) {
            from = 0.0f;
            to = dist;
        } else {
            from = dist;
            to = 0.0f;
        }
    };
    // Both limits are stored low to high whatever the scan direction: a distance of -100 gives
    // -100 to 0.
    span(s.m_fXDist, s.m_fImageXFrom, s.m_fImageXTo);
    span(s.m_fYDist, s.m_fImageYFrom, s.m_fImageYTo);
    const double incr = s.m_fIncrDist;
    if (incr == 0.0) return; // no grid spacing: the image keeps its currents
    // Turns the limits into grid cells counted from the scan's start. The 0.0001 lifts a quotient
    // that rounding left just short, so 99.99999 becomes cell 100, not 99. For a negative distance
    // the limits are mirrored: -100 to 0 in steps of 10 gives cells 0 to 10.
    auto bounds = [incr](float dist, float from, float to, int& lo, int& hi) {
        double a, b;
        if (dist > 0.0f) {
            a = from / incr + 0.0001;
            b = to / incr + 0.0001;
        } else {
            a = -double(to) / incr + 0.0001;
            b = -double(from) / incr + 0.0001;
        }
        lo = vnk::TruncClamped(a, 0, kImageSide); // NaN: no cell
        hi = vnk::TruncClamped(b, 0, kImageSide);
    };
    int c0, c1, r0, r1;
    bounds(s.m_fXDist, s.m_fImageXFrom, s.m_fImageXTo, c0, c1);
    bounds(s.m_fYDist, s.m_fImageYFrom, s.m_fImageYTo, r0, r1);
    // The slow direction may hold fewer lines than the set distance asks for, so it is cut to the
    // recorded count: rows when the long direction is not X, columns when it is.
    if (!s.m_bXLongDirection) {
        r0 = std::min(r0, std::max(0, s.m_nPoints3));
        r1 = std::min(r1, std::max(0, s.m_nPoints3));
    } else {
        c0 = std::min(c0, std::max(0, s.m_nPoints2));
        c1 = std::min(c1, std::max(0, s.m_nPoints2));
    }
    const double iInf = s.m_fInfiniteDistCurrent;
    const double radius = s.m_fTipRadius;
    for (int r = r0; r < r1; ++r)
        for (int c = c0; c < c1; ++c) {
            const int i = r * kImageSide + c;
            // The current is first divided by the current at infinite distance. The curve answers
            // in tip radii, so a result of 2 with a radius of 5 is a distance of 10.
            s.m_pfDataImage[i] = float(CurrentToDistanceL(float(s.m_pfImage[i] / iInf)) * radius);
            s.m_pfDataImage2[i] = float(CurrentToDistanceL(float(s.m_pfImage2[i] / iInf)) * radius);
        }
}

void CPlotDataPrep::CommonBranch()
{
    // The channel comes first since the division follows the range it sets.
    if (s.m_bDataSecondChannel) ChannelChoice();
    if (s.m_bDataCurrentDensity) DivideRangeFromWorking(s.m_fDataElectrodeArea);
}

void CPlotDataPrep::Dispatch()
{
    // clang-format off
    switch (s.m_nTechnique) {
    case CV:
    case LSV:
    case SCV: SweepBranch(); break;
    case TAFEL: TafelBranch(); break;
    case CA: ChronoampBranch(); break;
    case CC: ChronocoulBranch(); break;
    case SWV: SwvBranch(); break;
    case DPA: DpaBranch(); break;
    case TPA: TpaBranch(); break;
    case DDPA: DdpaBranch(); break;
    case SSF: SsfBranch(); break;
    case SSTEP: SstepBranch(); break;
    case ACV:
    case SHACV: AcVoltammetryBranch(); break;
    case IMP:
    case IMPT:
    case IMPE: ImpedanceBranch(); break;
    case IT: ItBranch(); break;
    case BE: ApplyMode(); break;
    case PAC: ProbeCurveBranch(true); break;
    case PSC:
        // Impedance images take the impedance modes; the other probe modes are sorted out inside
        // ProbeCurveBranch.
        if (s.m_nProbeMode == 3)
            ImpedanceBranch();
        else
            ProbeCurveBranch(false);
        break;
    case QCM:
    case SISECM:
    case LVDT:
    case ZCCC: ApplyMode(); break;
    case CP:
    case PSA:
    case CPCR:
    case OCPT:
    case ISTEP:
    case ICHRG: PotentiometricBranch(); break;
    case ECN: NoiseBranch(); break;
    case FTACV: FtacvBranch(); break;
    default: CommonBranch(); break;
    }
    // clang-format on
}

void CPlotDataPrep::Run()
{
    SetRange(0, n);
    CopyBlock(0);
    const bool sweep = s.m_nTechnique == CV || s.m_nTechnique == LSV;
    // Potential step over scan rate is the time per point: 0.001 V at 0.1 V/s is 0.01 s. It is
    // used only for the sweeps below.
    const double dt = double(s.m_fSampleInterval) / double(s.m_fScanRate);
    if (sweep && s.g_bCvTimeDisplay)
        for (int i = 0; i < n; ++i) PutX(i, dt * (i + 1));
    if (s.m_nTechnique != QCM &&
        (s.m_bDataSecondChannel || s.m_bDataAuxRecording || s.m_bDataQcmRecording)) {
        CopyBlock(1);
        // The second block's time starts again at dt, so both blocks lie over the same axis.
        if (sweep && s.g_bCvTimeDisplay)
            for (int j = 0; j < n; ++j) PutX((long long)n + j, dt * (j + 1));
    }
    if (s.m_nTechnique == LVDT || s.m_nTechnique == ZCCC) CopyBlock(1);
    if (s.m_nTechnique == SECM || s.m_nTechnique == SPC) PrepareImages();
    // Spectrum data is already in its final form here and keeps the plain copy.
    if (!s.m_bSpectrumData) Dispatch();
    // The view draws [first, last): keep it inside the arrays.
    last = int(std::clamp<long long>(last, 0, len));
    first = int(std::clamp<long long>(first, 0, last));
    s.m_nDataFirstPoint = first;
    s.m_nDataLastPoint = last;
}

int PlotModeListOf(const PlotDataState& s)
{
    // clang-format off
    switch (s.m_nTechnique) {
    // With both recordings present this technique takes the crystal list, while IT below takes the
    // auxiliary one.
    case CA: return s.m_bQcmRecording ? kListQcm : s.m_bAuxRecording ? kListAux : kListMain;
    case IT:
        if (s.m_bDataAuxRecording)
            return kListAux;
        return s.m_bDataQcmRecording ? kListQcm : kListMain;
    case ECN: return s.m_nDataNoiseSignal == 2 ? kListBothSignals : kListOneSignal;
    case PSC:
        if (s.m_nProbeMode == 3)
            return kListProbeImpedance;
        return s.m_nProbeMode == 4 ? kListProbeConstCurrent : kListMain;
    default: return kListMain;
    }
    // clang-format on
}

void PreparePlotArrays(PlotDataState& s)
{
    CPlotDataPrep prep(s);
    prep.Run();
}

// Finds the points of segments a to b, counted from 1 with both included, and stores them in
// m_nFirstPoint and m_nLastPoint, not in the pair that Run sets.
void SetSegmentRangeOf(PlotDataState& s, int a, int b)
{
    const long long len = std::max<long long>(0, s.dataLength);
    const int n = int(std::clamp<long long>(s.m_nPoints, 0, len));
    const double interval = std::fabs(double(s.m_fSampleInterval));
    int first = 0, last = n;
    const float seg = interval > 0.0 ? float((double(s.m_fHighE) - s.m_fLowE) / interval) : 0.0f;
    // Limits that span no sample step hold no segments to pick: all points are shown.
    if (seg >= 1.0f && !s.m_bNoSegments) {
        // The first segment runs from the initial potential to one limit, so it may be shorter
        // than the full seg. With limits 0 and 0.6, a start at 0.2 going up and a step of 0.001, g
        // is 400 and seg 600: segment 1 is [0, 400), segment 2 [400, 1000).
        const float g = float(s.m_fInitPN != 0.0f ? (double(s.m_fHighE) - s.m_fInitE) / interval
                                                  : (double(s.m_fInitE) - s.m_fLowE) / interval);
        if (a < 1) a = 1;
        if (b < a) b = a;
        const double f = a == 1 ? 0.0 : (a - 2) * double(seg) + g + 0.001;
        // Every end is guarded as the starts are: with the interval's float rounding the
        // quotients fall a hair short (499.99997 for 500 points), and the first segment's
        // last point would belong to no segment.
        const double l = (b == 1 ? double(g) : g + (b - 1) * double(seg)) + 0.001;
        last = vnk::TruncClamped(l, 0, std::max(n, 0));
        // A curve imported from columns holds both ends of its sweep, the potential at the
        // final limit too, where a run stops a step short; the float interval may cut one
        // more. Those points past the last segment's end are its own.
        if (b >= std::max(1.0f, std::trunc(s.m_fSegments)) && n - last <= 2) last = n;
        // Held to last, so a segment beyond the recorded points gives an empty range.
        first = vnk::TruncClamped(f, 0, last);
    }
    // The display forms that pick another block of the record: the second current channel,
    // the auxiliary voltage and the crystal frequency lie in block 1.
    const int t = s.m_nTechnique, z = s.m_nDataPlotChannel;
    const bool second = s.m_bDataSecondChannel, aux = s.m_bDataAuxRecording;
    const bool qcm = s.m_bDataQcmRecording;
    const auto shift = [&] {
        first += n;
        last += n;
    };
    if (t != LSV || second || aux || qcm) {
        if (second) {
            // Both currents of a cyclic sweep run as one curve only in the overlay and parallel
            // plots; the single plot draws the two channels over the same range itself.
            const bool oneCurve = t == LSV || s.m_nPlotType == 1 || s.m_nPlotType == 2;
            if (z == 1 && (t == CV || t == SCV || t == LSV)) shift();
            else if (z == 2 && (t == CV || t == SCV || t == LSV) && oneCurve) {
                // The overlay curve starts at block 0 whatever segment was picked and ends inside
                // block 1: with n = 1000 and last = 600 it covers [0, 1600).
                first = 0;
                last += n;
            }
        }
        if (aux && z == 1 && (t == CV || t == LSV)) shift();
        if (qcm && (z == 2 || z == 3) && (t == CV || t == LSV)) shift();
    }
    s.m_nFirstPoint = first;
    s.m_nLastPoint = last;
}

// Inverts the approach curve by halving steps. Above 1 the current belongs to a conductive surface
// and falls with distance; otherwise it rises with distance. The sign of the input is ignored.
float CurrentToDistanceL(float current)
{
    const double i = std::fabs(double(current));
    const bool conductive = i > 1.0;
    auto curve = [conductive](double l) {
        if (conductive) return 0.68 + 0.78377 / l + 0.3315 * std::exp(-1.0672 / l);
        return 1.0 / (0.292 + 1.5151 / l + 0.6553 * std::exp(-2.4035 / l));
    };
    double l = 8.0, step = 4.0;
    // Sixteen steps from 4 downward search between 0 and 16 radii and end within about 0.0001. l
    // never reaches 0, so the divisions in the curve hold. For a current of 1.5 the curve at 8
    // gives about 1.07, too far, so the next try is 4.
    while (step > 0.0001) {
        const double v = curve(l);
        const bool farSide = conductive ? v < i : v > i;
        l += farSide ? -step : step;
        step /= 2.0;
    }
    return float(l);
}
