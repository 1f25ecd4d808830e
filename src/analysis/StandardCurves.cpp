/*
 * Fits straight lines to rows of concentration and peak height, solves them for an unknown and
 * stores the rows in settings files. CollectRows lays the dialog values out as ten rows and counts
 * those to fit; FitRows takes these rows and writes its results back into the values.
 * EncodeRowsFile uses the same layout, and DecodeRowsFile takes it apart again.
 */
#include "analysis/StandardCurves.h"

#include "analysis/AnalysisText.h"
#include "platform/LittleEndian.h"
#include "view/CDataProc.h"

#include <algorithm>

namespace {

using analysis::GetString;
using analysis::PutString;

// So many extra points at concentration 0 outweigh the few additions, which holds the regression
// line very close to the unknown's peak there.
constexpr int kCopiesOfUnknown = 1000;

// Sets the order of the texts in the file for both writing and reading. The index must be 0 to 5,
// and the pointer leads into v itself.
std::string* Texts(SRowsValues& v, int i)
{
    std::string* t[6] = {&v.m_strXTitle, &v.m_strXUnit,  &v.m_strYTitle,
                         &v.m_strYUnit,  &v.m_strHeader, &v.m_strNote};
    return t[i];
}

} // namespace

int RowsFileId(ERowsKind kind) { return kind == ERowsKind::Calibration ? 100 : 101; }

const char* RowsFileExtension(ERowsKind kind)
{
    return kind == ERowsKind::Calibration ? "cal" : "sa";
}

int EditedRows(ERowsKind kind) { return kind == ERowsKind::Calibration ? 6 : 4; }

SRows CollectRows(ERowsKind kind, const SRowsValues& v)
{
    SRows r;
    const int n = EditedRows(kind);
    if (kind == ERowsKind::Calibration) {
        for (int i = 0; i < n; ++i) {
            r.conc[i] = v.m_afConc[i];
            r.peak[i] = v.m_afPeak[i];
        }
        r.conc[9] = v.m_fUnknownConc;
        r.peak[9] = v.m_fUnknownPeak;
    } else {
        r.peak[0] = v.m_fUnknownPeak;
        for (int i = 0; i < n; ++i) {
            r.conc[i + 1] = v.m_afConc[i];
            r.peak[i + 1] = v.m_afPeak[i];
        }
    }
    // The first gap ends the count: with rows 1 to 3 and 5 filled and row 4 empty it is 3. The
    // calibration's unknown in row 10 is never reached.
    r.count = 1;
    for (int i = 1; i < 6; ++i) { // rows 2 to 6
        if (r.conc[i] == 0.0f && r.peak[i] == 0.0f) break;
        ++r.count;
    }
    return r;
}

int FitRows(ERowsKind kind, const SRows& rows, SRowsValues& v)
{
    const int n = rows.count;
    if (kind == ERowsKind::StdAddition && n == 2) {
        // One addition: the line through the unknown's point and the addition's.
        const double dc = rows.conc[1];
        // An unknown with peak 2 and an addition of 10 with peak 6 give slope 0.4 and, below, a
        // concentration of 2 / 0.4 = 5. Equal concentrations give slope 0, which ends in code 5.
        v.m_fSlope = dc != 0.0 ? float((double(rows.peak[1]) - rows.peak[0]) / dc) : 0.0f;
        v.m_fCorrelation = 1.0f;
    } else {
        const int extra = kind == ERowsKind::StdAddition ? kCopiesOfUnknown : 0;
        CDataProc dp(n + extra);
        if (!dp.IsValid()) return 5;
        for (int i = 0; i < n; ++i) {
            dp.m_pfX[i] = rows.conc[i];
            dp.m_pfY[i] = rows.peak[i];
        }
        for (int i = n; i < n + extra; ++i) {
            dp.m_pfX[i] = 0.0f;
            dp.m_pfY[i] = rows.peak[0];
        }
        dp.LinearRegression(0, n + extra);
        v.m_fSlope = dp.m_fSlope;
        v.m_fCorrelation = dp.m_fCorrelation;
        if (kind == ERowsKind::Calibration) v.m_fIntercept = dp.m_fIntercept;
    }
    v.m_fUnknownConc = 0.0f;
    if (kind == ERowsKind::Calibration) {
        // A peak of 0 stands for no unknown entered. With slope 2 and intercept 1, a peak of 7
        // gives 3.
        if (v.m_fUnknownPeak != 0.0f && v.m_fSlope > 0.0f)
            v.m_fUnknownConc =
                float((double(v.m_fUnknownPeak) - double(v.m_fIntercept)) / double(v.m_fSlope));
        return 0;
    }
    if (!(v.m_fSlope > 0.0f)) return 5;
    v.m_fUnknownConc = float(double(v.m_fUnknownPeak) / double(v.m_fSlope));
    return 0;
}

std::vector<uint8_t> EncodeRowsFile(ERowsKind kind, const SRowsValues& v)
{
    const SRows rows = CollectRows(kind, v);
    vnk::LeWriter w;
    w.I32(RowsFileId(kind));
    w.I32(1);
    w.Zeros(40);
    for (int i = 0; i < 10; ++i) {
        w.F32(rows.conc[i]);
        w.F32(rows.peak[i]);
    }
    w.Zeros(20);
    // A copy, because Texts hands out pointers that can be written through.
    SRowsValues texts = v;
    for (int i = 0; i < 6; ++i) PutString(w, *Texts(texts, i));
    for (int i = 0; i < 5; ++i) PutString(w, v.m_strNote);
    return w.Data();
}

bool DecodeRowsFile(ERowsKind kind, const std::vector<uint8_t>& bytes, SRowsValues& v)
{
    vnk::LeReader r(bytes);
    int32_t id = 0, version = 0;
    if (!r.I32(id) || id != RowsFileId(kind) || !r.I32(version) || !r.Skip(40)) return false;
    SRows rows;
    for (int i = 0; i < 10; ++i)
        if (!r.F32(rows.conc[i]) || !r.F32(rows.peak[i])) return false;
    if (!r.Skip(20)) return false;
    // Reading into a copy leaves v whole when a later read fails. Starting from v keeps what the
    // file does not hold, such as the fitted slope.
    SRowsValues got = v;
    for (int i = 0; i < 6; ++i)
        if (!GetString(r, *Texts(got, i))) return false;
    // The five reserved strings are skipped; a file cut short in them still reads.
    const int n = EditedRows(kind);
    if (kind == ERowsKind::Calibration) {
        for (int i = 0; i < n; ++i) {
            got.m_afConc[i] = rows.conc[i];
            got.m_afPeak[i] = rows.peak[i];
        }
        got.m_fUnknownConc = rows.conc[9];
        got.m_fUnknownPeak = rows.peak[9];
    } else {
        got.m_fUnknownConc = rows.conc[0];
        got.m_fUnknownPeak = rows.peak[0];
        for (int i = 0; i < n; ++i) {
            got.m_afConc[i] = rows.conc[i + 1];
            got.m_afPeak[i] = rows.peak[i + 1];
        }
    }
    v = got;
    return true;
}
