// Smoothing of the present data, one segment, step or stored block at a time, so that the
// smoothing window never runs across the jump between two sweep segments, two steps or two
// channels. Called after a run when "Smooth After Run" is on, and by the Smooth command.
#include "document/CRoDoc.h"
#include "platform/IsOneOf.h"
#include "platform/ZeroedFloats.h"
#include "technique/TechniqueTraits.h"
#include "view/CDataProc.h"

#include <algorithm>
#include <initializer_list>

namespace {

using vnk::IsOneOf;
} // namespace

void CRoDoc::SetStepRange(int nFirstStep, int nLastStep)
{
    const int n = m_nPoints;
    m_nFirstPoint = std::min(m_nStepPoints * (nFirstStep - 1), n);
    m_nLastPoint = std::min(m_nStepPoints * nLastStep, n);
}

void CRoDoc::SmoothData()
{
    if (!m_pfY || !m_pfDataY) return;
    CDataProc dp;
    if (!dp.IsValid()) return;
    const int length = std::min(dp.Length(), m_nArrayLength);
    dp.m_nTechnique = m_nTechnique;
    dp.m_nSmoothMode = m_nSmoothMethod;
    dp.m_nSmoothPoints = m_nSmoothPoints;
    dp.m_fInterval = m_fSampleInterval;
    dp.m_fCutoff = m_fSmoothCutoff;
    dp.m_fScanRate = m_fScanRate;
    vnk::CopyFloatsKeepingZeroPages(dp.m_pfY, m_pfY, size_t(std::max(length, 0)));

    // Every range is kept inside the arrays, so a block layout larger than the data
    // length smooths what there is.
    auto smooth = [&](long long a, long long b) {
        a = std::clamp<long long>(a, 0, length);
        b = std::clamp<long long>(b, a, length);
        dp.Smooth(static_cast<int>(a), static_cast<int>(b));
    };
    auto blocks = [&](int count) {
        for (int k = 0; k < count; ++k) smooth(1LL * k * m_nPoints, 1LL * (k + 1) * m_nPoints);
    };
    const int t = m_nTechnique;
    const long long n = m_nPoints;

    if (IsOneOf(t, {TECH_CV, TECH_LSV, TECH_SCV})) {
        if (m_bScanReversed) {
            // A scan reversed by hand has no regular segments: one piece.
            smooth(0, n);
        } else {
            // Each segment twice, once under each of the two sweep display forms.
            const int32_t mode = m_nDataPlotMode;
            for (int c = 1; c <= m_fSegments; ++c)
                for (int pass : {0, 1}) {
                    m_nDataPlotMode = pass;
                    SetSegmentRange(c, c);
                    smooth(m_nFirstPoint, m_nLastPoint);
                }
            m_nDataPlotMode = mode;
        }
    } else if (t == TECH_TAFEL) {
        for (int c = 1; c <= m_fSegments; ++c) {
            SetSegmentRange(c, c);
            smooth(m_nFirstPoint, m_nLastPoint);
        }
    } else if (t == TECH_CA || t == TECH_CC) {
        const int steps = static_cast<int>(static_cast<double>(m_fSegments) + 0.001);
        for (int c = 1; c <= steps; ++c) {
            SetStepRange(c, c);
            smooth(m_nFirstPoint, m_nLastPoint);
        }
        if (m_bDataSecondChannel) smooth(n, 2 * n);
    } else if (IsOneOf(t, {TECH_SWV, TECH_ACV, TECH_SHACV})) {
        blocks(3);
    } else if (IsImpedanceTechnique(t)) {
        blocks(2);
    } else if (t == TECH_PAC || t == TECH_PSC) {
        blocks(m_bDataSecondChannel ? 2 : 1);
    } else if (t == TECH_SSF) {
        int start = 0;
        for (int end : m_anSegmentEnd) {
            if (end - start > 3) {
                m_nFirstPoint = start;
                m_nLastPoint = end;
                smooth(start, end);
            }
            start = end;
        }
    } else if (t == TECH_SSTEP) {
        const int rates = (m_afSweepRate[1] > 0) + (m_afSweepRate[3] > 0) + (m_afSweepRate[5] > 0);
        blocks(rates == 3 ? 3 : rates >= 2 ? 2 : 1);
    } else if (t == TECH_SISECM) {
        smooth(0, n);
        smooth(n, n + m_nPoints2);
    } else {
        smooth(0, n);
    }

    vnk::CopyFloatsKeepingZeroPages(m_pfDataY, dp.m_pfY, size_t(std::max(length, 0)));
    if (m_bOverrideSmooth) {
        vnk::CopyFloatsKeepingZeroPages(m_pfY, dp.m_pfY, size_t(std::max(length, 0)));
        m_abProcessed[0] = 1; // processing history: "Smoothing; "
    }
}
