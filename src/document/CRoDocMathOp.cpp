// Mathematical Operation (one arithmetic operation or function on every X, Y or second-set
// value, or on the images) and Fourier Spectrum (the present data replaced by the discrete
// spectrum of the working data).
#include "document/CRoDoc.h"
#include "document/DataProcServices.h"
#include "document/DialogExchange.h"
#include "document/FrameServices.h"
#include "document/ShellGlobals.h"
#include "document/TechniqueId.h"
#include "platform/Prompt.h"
#include "settings/ProcessGlobals.h"
#include "view/CDataProc.h"

#include <algorithm>

namespace {

// Indexes into the processed flags, where each number marks one kind of operation done on the
// data.
enum : int { HIST_SPECTRUM = 15, HIST_XMATH = 16, HIST_YMATH = 17 };

} // namespace

// Reads the dialog, then takes one of two paths: images are changed in place, while curves go
// through a CDataProc buffer and are copied back. The present data receive the result in both
// cases, the working data only with override.
void CRoDoc::OnMathematicalOperation()
{
    if (m_bRunning || g_bSpecialViewMode) return;
    SMathValues v;
    auto values = Exchange(
        std::tie(m_nMathOperation, m_nMathArray, m_fMathAdd, m_fMathSub, m_fMathMul, m_fMathDiv,
                 m_bOverrideMath),
        std::tie(v.m_nOperation, v.m_nData, v.m_fAdd, v.m_fSub, v.m_fMul, v.m_fDiv, v.m_bOverride));
    if (CDataProcDialogs::Get().RunMath(v) != vnk::IDOK) return;
    // Store runs only after OK, so a cancelled dialog leaves the members alone. The clamps below
    // then keep operation and array within the ranges the code handles.
    values.Store();
    m_nMathOperation = std::clamp(m_nMathOperation, 0, 8);
    m_nMathArray = std::clamp(m_nMathArray, 0, 2);
    // The zero is replaced by 1 before the message, so the stored divisor is not left at zero. The
    // other dialog values are already stored by then.
    if (m_fMathDiv == 0.0f) {
        m_fMathDiv = 1.0f;
        ShowError(ERR_DIVIDE_BY_ZERO);
        return;
    }
    const bool over = m_bOverrideMath != 0;
    const int op = m_nMathOperation;
    const int t = m_nTechnique;

    if (t == TECH_SECM || t == TECH_SPC) {
        // Images know only the four arithmetic operations, 0 to 3. Operations 4 to 8 end here with
        // nothing changed.
        if (op > 3) return;
        const float c[4] = {m_fMathAdd, m_fMathSub, m_fMathMul, m_fMathDiv};
        // An image that was not allocated is skipped. The sum is done in double and rounded once
        // to float: operation 2 with factor 0.5 turns 4 into 2.
        auto apply = [&](float* image) {
            if (!image) return;
            for (int i = 0; i < kImageSize; ++i) {
                const double x = image[i];
                image[i] = float(op == 0   ? x + c[0]
                                 : op == 1 ? x - c[1]
                                 : op == 2 ? x * c[2]
                                           : x / c[3]);
            }
        };
        apply(m_pfDataImage);
        apply(m_pfDataImage2);
        if (over) {
            apply(m_pfImage);
            apply(m_pfImage2);
            m_abProcessed[HIST_YMATH] = 1;
        }
        if (m_nDataLastPoint - m_nDataFirstPoint < 1) {
            ShowError(ERR_NO_DATA);
            return;
        }
        ResetResultFlags();
        CFrameServices::Get().UpdateAllViews(*this);
        return;
    }

    // Widened to 64 bits before multiplying, so that points times curves cannot overflow a 32-bit
    // integer.
    int64_t M = int64_t(m_nPoints) * DataCurves(t);
    const bool secondSet = m_bSecondChannel || m_bAuxRecording || m_bQcmRecording;
    const float* source = m_pfY;
    float* present = m_pfDataY;
    float* working = m_pfY;
    int64_t offset = 0;
    if (m_nMathArray == 0) {
        // X holds values for both sets, one after the other. With 1000 points, one curve and a
        // second set, an X operation covers 2000 values, and a second-set operation covers 1000
        // values of Y starting at index 1000.
        if (secondSet) M *= 2;
        source = m_pfX;
        present = m_pfDataX;
        working = m_pfX;
    } else if (m_nMathArray == 2) {
        if (!secondSet) {
            ShowError(ERR_NO_CHANNEL_DATA);
            return;
        }
        offset = M;
    }
    // Keeps the copies inside the arrays: with an array length of 1500 and an offset of 1000, at
    // most 500 values are processed.
    M = std::clamp<int64_t>(M, 0, m_nArrayLength - offset);

    CDataProc dp(m_nArrayLength);
    if (!dp.IsValid()) return;
    dp.m_afOperand[0] = m_fMathAdd;
    dp.m_afOperand[1] = m_fMathSub;
    dp.m_afOperand[2] = m_fMathMul;
    dp.m_afOperand[3] = m_fMathDiv;
    dp.m_nPoints = int(M);
    // The chosen values go into the buffer's Y array even when they are X values, since the result
    // is read back from there. Nothing in the document changes if the operation fails.
    std::copy(source + offset, source + offset + M, dp.m_pfY);
    if (dp.MathOperation(op) != DP_OK) return;
    std::copy(dp.m_pfY, dp.m_pfY + M, present + offset);
    // Without override the source stays untouched by this copy, so adding 3 to a Y of 2 gives 5
    // each time instead of building up.
    if (over) std::copy(dp.m_pfY, dp.m_pfY + M, working + offset);
    const int hist = m_nMathArray == 0 ? HIST_XMATH : m_nMathArray == 1 ? HIST_YMATH : -1;
    FinishDataProc(over, "MathOp Unsaved", hist);
}

// Transforms a copy of the working data and writes the spectrum over the present data. The
// document's arrays are written only after the transform has succeeded.
void CRoDoc::OnFourierSpectrum()
{
    if (m_bRunning || g_bSpecialViewMode) return;
    SFourierValues v;
    v.m_nTechnique = m_nTechnique;
    auto& options = m_anSpectrumOptions;
    auto values = Exchange(std::tie(m_bOverrideSpectrum, options[0], options[1], options[2]),
                           std::tie(v.m_bOverride, v.m_nXScale, v.m_nYScale, v.m_nYExpression));
    if (CDataProcDialogs::Get().RunFourier(v) != vnk::IDOK) return;
    values.Store();
    options[0] = std::clamp(options[0], 0, 2);
    options[1] = std::clamp(options[1], 0, 1);
    options[2] = std::clamp(options[2], 0, 2);

    CDataProc dp(m_nArrayLength);
    if (!dp.IsValid()) return;
    const int32_t N = std::min(m_nPoints, m_nArrayLength);
    dp.m_nTechnique = m_nTechnique;
    dp.m_nPoints = N;
    dp.m_fInterval = m_fSampleInterval;
    // For this technique the interval is one over frequency times run time: 10 and 20 give 0.005.
    // A zero product keeps the sample interval and avoids the division.
    if (m_nTechnique == TECH_FTACV && m_fFrequency * m_fRunTime != 0.0f)
        dp.m_fInterval = float(1.0 / (double(m_fFrequency) * double(m_fRunTime)));
    dp.m_fStepPeriod = m_fPulsePeriod;
    dp.m_fScanRate = m_fScanRate;
    dp.m_nFtXQuantity = m_anSpectrumOptions[0];
    dp.m_bFtLog = m_anSpectrumOptions[1];
    dp.m_nFtComponent = m_anSpectrumOptions[2];
    std::copy(m_pfX, m_pfX + N, dp.m_pfX);
    std::copy(m_pfY, m_pfY + N, dp.m_pfY);
    if (dp.FourierSpectrum(0, N) != DP_OK) {
        ShowError(ERR_NO_DATA);
        return;
    }
    // The count is read back from the buffer because the transform may leave a different number of
    // points than it was given.
    const int32_t M = dp.m_nPoints;
    m_nDataPoints = M;
    m_nDataFirstPoint = 0;
    m_nDataLastPoint = M;
    std::copy(std::begin(m_anSpectrumOptions), std::end(m_anSpectrumOptions),
              m_anDataSpectrumOptions);
    // Component 0 carries three runs of M values in Y, copied whole if M is at most 32768 and the
    // array has room. For M of 1024 that is 3072 values; otherwise only the first M are copied.
    const int64_t written =
        m_anSpectrumOptions[2] == 0 && M <= 0x8000 && 3LL * M <= m_nArrayLength ? 3LL * M : M;
    std::copy(dp.m_pfX, dp.m_pfX + M, m_pfDataX);
    std::copy(dp.m_pfY, dp.m_pfY + written, m_pfDataY);

    // With override the spectrum is prepared as a spectrum, not as the technique's curves.
    if (!EndDataProc(m_bOverrideSpectrum != 0, "FT Unsaved", HIST_SPECTRUM, true)) return;
    // Set only without override, when the present data hold a spectrum but the working data were
    // not replaced. It comes after EndDataProc, whose failure returns before this flag and the
    // history flags are touched.
    m_bSpectrumLent = m_bOverrideSpectrum == 0;
    m_abProcessed[HIST_SPECTRUM] = m_abDataProcessed[HIST_SPECTRUM] = 1;
    CFrameServices::Get().UpdateAllViews(*this);
}
