// The data file after the parameter blocks: the point values in each technique's order, the
// values after the points, the images, the CV simulation set-up and the impedance circuit.
#include "datafile/CDataFile.h"
#include "technique/TechniqueId.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <vector>

namespace {
// One value of every point: curve k of an array (index k x N + i).
struct Slot {
    float* base;
    int curve;
};

// Points i0 .. i0 + n - 1 between their curves and the file's order, where each point's
// values follow one another. K is the number of curves when it is one of the common counts
// (the loops then unroll), 0 when it is only known as `count`.
template <int K>
void SpreadPoints(const uint8_t* b, float* const* curve, int count, int32_t i0, int32_t n)
{
    const int k = K ? K : count;
    float* c[8];
    std::copy_n(curve, std::min(k, 8), c);
    for (int32_t i = i0; i < i0 + n; ++i)
        for (int j = 0; j < k; ++j, b += 4) (j < 8 ? c[j] : curve[j])[i] = vnk::LoadF32(b);
}

template <int K>
void GatherPoints(uint8_t* b, float* const* curve, int count, int32_t i0, int32_t n)
{
    const int k = K ? K : count;
    float* c[8];
    std::copy_n(curve, std::min(k, 8), c);
    for (int32_t i = i0; i < i0 + n; ++i)
        for (int j = 0; j < k; ++j, b += 4) vnk::StoreF32(b, (j < 8 ? c[j] : curve[j])[i]);
}

template <typename Each> void ForCurveCount(int count, Each each)
{
    switch (count) {
    case 1: each(std::integral_constant<int, 1>()); break;
    case 2: each(std::integral_constant<int, 2>()); break;
    case 3: each(std::integral_constant<int, 3>()); break;
    case 4: each(std::integral_constant<int, 4>()); break;
    default: each(std::integral_constant<int, 0>()); break;
    }
}
} // namespace

bool CDataFile::TransferPoints()
{
    const int32_t N = m_nPoints;
    if (N < 0 || N > m_nDataLength) return false;
    const int t = m_nTechnique;
    const bool xs = m_bXMathOperation || m_bPointsRemoved;
    const bool two = m_bDualChannel || m_bAuxRecording || m_bQcmOn;
    std::vector<Slot> s;
    auto X = [&](int k) { s.push_back({m_pfX, k}); };
    auto Y = [&](int k) { s.push_back({m_pfY, k}); };
    auto Z = [&](int k) { s.push_back({m_pfY2, k}); };

    if (t == TECH_SSTEP) {
        m_nSstepSweeps = 0;
        for (int k : {1, 3, 5})
            if (m_afSampleWidthN[k] > 0) ++m_nSstepSweeps;
    }
    if (m_bFourierSpectrum) {
        X(0);
        Y(0);
    } else {
        switch (t) {
        case 14:
            X(0), X(1), Y(0), Y(1);
            if (m_bSourceFit) X(2), X(3), Y(2), Y(3);
            break;
        case 17:
        case 28: X(0), X(1), Y(0), Y(1); break;
        case 24:
            if (m_bSourceFit) {
                m_bDualChannel = 0;
                X(0), X(1), Y(0), Y(1);
            } else {
                X(0), Y(0);
                if (m_bDualChannel) Y(1);
            }
            break;
        case 9:
        case 10:
            if (xs) {
                X(0), X(1), X(2);
                if (m_bQcmOn) X(3);
            }
            if (m_bE1On) {
                Y(0), Y(1), Y(2);
                if (m_bQcmOn) Y(3);
                if (m_bHasY2) Z(0);
            }
            break;
        case 8:
            if (xs) X(0), X(1), X(2);
            if (m_bE1On) Y(0), Y(1), Y(2);
            if (m_bDualChannel) {
                if (xs) X(3), X(4), X(5);
                Y(3), Y(4), Y(5);
            }
            break;
        case 40: X(0), Y(0), Y(1); break;
        case 41: X(0), Y(0); break;
        case 4:
        case 5:
            if (m_nVersion <= 3) {
                X(0);
                if (xs) X(1);
                Y(0), Y(1);
            } else {
                if (xs) {
                    X(0);
                    if (two) X(1);
                }
                if (m_bE1On) {
                    Y(0);
                    if (two) Y(1);
                    if (m_bHasY2) Z(0);
                }
            }
            break;
        case 18:
            if (xs) {
                X(0);
                if (m_bDpaSecondCurve) X(1);
            }
            if (m_bE1On) {
                Y(0);
                if (m_bDpaSecondCurve) Y(1);
            }
            break;
        case 20:
            if (xs) {
                X(0), X(1);
                if (m_bDdpaSecondPair) X(2), X(3);
            }
            if (m_bE1On) {
                Y(0), Y(1);
                if (m_bDdpaSecondPair) Y(2), Y(3);
            }
            break;
        case 12:
        case 42:
            X(0);
            if (xs) X(1);
            Y(0), Y(1);
            break;
        case 43:
            X(0), Y(0);
            s.push_back({m_pfY3, 0});
            break;
        case 31:
            if (m_nSstepSweeps >= 1 && m_nSstepSweeps <= 3) {
                if (xs)
                    for (int k = 0; k < m_nSstepSweeps; ++k) X(k);
                for (int k = 0; k < m_nSstepSweeps; ++k) Y(k);
            }
            break;
        case 37: {
            int n = m_nNoiseMode == 0 || m_nNoiseMode == 1 ? 1 : m_nNoiseMode == 2 ? 2 : 0;
            if (xs)
                for (int k = 0; k < n; ++k) X(k);
            for (int k = 0; k < n; ++k) Y(k);
            break;
        }
        case 25:
            if (m_bSourceFit) {
                m_bDualChannel = 0;
                X(0), X(1), Y(0), Y(1);
            } else {
                bool pair = m_bDualChannel || m_nProbeMode == 3 || m_nProbeMode == 4;
                if (xs) {
                    X(0);
                    if (pair) X(1);
                }
                Y(0);
                if (pair) Y(1);
            }
            break;
        case 30:
            if (xs) {
                X(0);
                if (m_nVersion <= 15) X(1);
            }
            Y(0);
            if (m_nVersion <= 15) Y(1);
            if (m_bHasY2) Z(0);
            break;
        default:
            if (xs || m_bXStored) {
                X(0);
                if (two) X(1);
            }
            if (m_bE1On) {
                Y(0);
                if (two) Y(1);
                if (m_bHasY2) Z(0);
                if (t == TECH_CP && m_bHasY2) Z(1);
            }
            break;
        }
    }
    // Every curve must fit in its array; a reading file must hold every value.
    int curves = 0;
    for (const Slot& slot : s) curves = std::max(curves, slot.curve + 1);
    if (int64_t(curves) * N > m_nDataLength) return false;
    if (!m_pOut && uint64_t(s.size()) * uint64_t(N) * 4 > m_pIn->Remaining()) return false;
    // Point by point, each value of the point in turn; a megabyte of points at a time.
    std::vector<float*> curve;
    for (const Slot& slot : s) curve.push_back(slot.base + int64_t(slot.curve) * N);
    const size_t stride = curve.size() * 4;
    if (stride > 0) {
        const int32_t perChunk = int32_t(std::max<size_t>(1, (size_t(1) << 20) / stride));
        for (int32_t i0 = 0; i0 < N; i0 += std::min(perChunk, N - i0)) {
            const int32_t n = std::min(perChunk, N - i0);
            const int count = int(curve.size());
            if (m_pOut) {
                uint8_t* b = m_pOut->Extend(size_t(n) * stride);
                ForCurveCount(count, [&](auto k) {
                    GatherPoints<decltype(k)::value>(b, curve.data(), count, i0, n);
                });
            } else {
                const uint8_t* b = m_pIn->Take(size_t(n) * stride); // checked above
                ForCurveCount(count, [&](auto k) {
                    SpreadPoints<decltype(k)::value>(b, curve.data(), count, i0, n);
                });
            }
        }
    }

    // Values after the points.
    if (m_nVersion >= 25 && !m_bFourierSpectrum) {
        const int32_t M = m_nExtraPoints;
        bool y = (t == TECH_CP && m_bExtraCurve && M > 0) || (t == TECH_SISECM);
        bool xyw = t == TECH_ICHRG && M > 0;
        if ((y || xyw) && (M < 0 || int64_t(N) + M > m_nDataLength)) return false;
        if (y)
            for (int32_t j = N; j < N + M; ++j) TF(m_pfY[j]);
        if (xyw)
            for (int32_t j = N; j < N + M; ++j) {
                TF(m_pfX[j]);
                TF(m_pfY[j]);
                TF(m_pfY3[j]);
            }
    }
    return !m_bShort;
}

bool CDataFile::TransferImages()
{
    if (m_nTechnique != TECH_SECM && m_nTechnique != TECH_SPC) return true;
    int rows = 0, cols = 0;
    if (m_bXLongDirection == 0 || m_bXLongDirection == 1) {
        if (!(m_fIncrDist != 0) || !std::isfinite(m_fIncrDist)) return false;
        double c = std::floor(std::fabs(double(m_fXDist)) / double(m_fIncrDist) + 0.001);
        double r = std::floor(std::fabs(double(m_fYDist)) / double(m_fIncrDist) + 0.001);
        if (m_bXLongDirection == 0) {
            rows = m_nPoints3;
            if (!(c >= 0 && c <= kDataFileImageSide)) return false;
            cols = int(c);
        } else {
            if (!(r >= 0 && r <= kDataFileImageSide)) return false;
            rows = int(r);
            cols = m_nPoints2;
        }
        if (rows < 0 || rows > kDataFileImageSide || cols < 0 || cols > kDataFileImageSide)
            return false;
    }
    bool second = m_bDualChannel || m_nProbeMode == 3;
    for (float* image : {m_pfImage, second ? m_pfImage2 : nullptr}) {
        if (!image) continue;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) TF(image[r * kDataFileImageSide + c]);
    }
    return !m_bShort;
}

void CDataFile::TransferSimulation()
{
    if (!(m_bSourceSimulation || m_bSourceFit) ||
        (m_nTechnique != TECH_CV && m_nTechnique != TECH_LSV))
        return;
    const int wi = m_nIntSize, wc = m_nCountSize;
    TI(m_nSimValueA, wi);
    TI(m_nSimValueB, wi);
    for (int k = 0; k < 4; ++k) TI(m_nScratchInt, wi);
    for (int32_t* p : {&m_nMechanismPreset, &m_nSimSystem, &m_nSpecies, &m_nReactions}) TI(*p, wc);
    for (int k = 0; k < 4; ++k) TI(m_nScratchCount, wc);
    TF(m_fTemperature);
    if (m_fElectrodeArea <= 0) m_fElectrodeArea = 1;
    TF(m_fElectrodeArea);
    if (m_fElectrodeArea <= 0) m_fElectrodeArea = 1;
    TF(m_fResistance);
    TF(m_fCapacitance);
    for (int k = 0; k < 14; ++k) {
        TF(m_afReactionE0[k]);
        TF(m_afReactionK[k]);
        TF(m_afReactionAlpha[k]);
    }
    for (int k = 0; k < 10; ++k) {
        TF(m_afSpeciesConc[k]);
        TF(m_afSpeciesD[k]);
    }
    for (int k = 0; k < 20; ++k) TF(m_fScratch);
    TBytes(m_szSpeciesLetters, 10);
    m_szSpeciesLetters[10] = 0;
    TBytes(m_abReactionCodes, sizeof m_abReactionCodes);
    TString(m_strMechanism);
}

bool CDataFile::TransferCircuit()
{
    if (!(m_bSourceSimulation || m_bSourceFit) || m_nTechnique != TECH_IMP) return true;
    int32_t wires = m_nCircuitWires;
    TI(wires, 4);
    if (m_bShort || wires < 0 || wires >= kCircuitWires) return false;
    m_nCircuitWires = wires;
    for (int k = 1; k <= wires; ++k) TBytes(m_aWires[k], kWireRecordSize);
    int32_t word = m_nCircuitNodes + 1000;
    TI(word, 4);
    if (m_bShort) return false;
    if (!m_pOut) {
        if (word < 0) return false;
        m_nCircuitLayout = word / 1000;
        m_nCircuitNodes = word % 1000;
    } else {
        m_nCircuitLayout = 1;
    }
    if (m_nCircuitNodes >= kCircuitElements) return false;
    if (m_nCircuitLayout == 1) {
        for (int k = 1; k <= m_nCircuitNodes; ++k) TBytes(m_aElements[k], kElementRecordSize);
    } else if (m_nCircuitLayout == 0) {
        for (int k = 1; k <= m_nCircuitNodes && !m_bShort; ++k) {
            TBytes(m_oldElement, kOldElementRecordSize);
            if (!m_bShort) ConvertOldElement(k);
        }
    }
    return !m_bShort;
}

void CDataFile::ConvertOldElement(int i)
{
    uint8_t* n = m_aElements[i];
    const uint8_t* o = m_oldElement;
    std::memset(n, 0, kElementRecordSize);
    std::memcpy(n, o, 11);
    std::memcpy(n + 12, o + 12, 12);
    std::memcpy(n + 28, o + 24, 8);
    std::memcpy(n + 100, o + 32, 8);
    std::memcpy(n + 60, o + 40, 4);
    std::memcpy(n + 80, o + 44, 4);
    std::memcpy(n + 108, o + 48, 84);
    std::memcpy(n + 192, o + 132, 84);
    int32_t type = RecordInt(n, 12);
    if (type < 4) {
        SetRecordInt(n, 24, 1);
    } else {
        SetRecordInt(n, 24, 2);
        SetRecordFloat(n, 64, 0.5f);
        SetRecordFloat(n, 84, 0.5f);
    }
    std::memset(n + 52, 1, 5);
    if (n[10] != 'T') {
        n[52] = 0;
        SetRecordInt(n, 48, 1);
    } else {
        SetRecordInt(n, 48, 0);
    }
}
