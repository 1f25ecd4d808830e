// The data file after the parameter blocks: the point values in each technique's order, the
// values after the points, the images, the CV simulation set-up and the impedance circuit.
#include "datafile/CDataFile.h"
#include "sim/ImpFile.h"
#include "technique/TechniqueId.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#include <xmmintrin.h>
#endif

namespace {
// One value of every point: curve k of an array (index k x N + i).
struct Slot {
    float* base;
    int curve;
};

// Points i0 .. i0 + n - 1 between their curves and the file's order, where each point's
// values follow one another. K is the number of curves when it is one of the common counts
// (the loops then unroll), 0 when it is only known as `count`.
#if defined(__SSE2__) && defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
// The file's little-endian floats are the processor's own: two and four values a point are
// split into their curves four points at a time (the bits are moved, never converted).
constexpr bool kSplitInRegisters = true;
int32_t SplitFourPoints(const uint8_t* b, float* const* c, int K, int32_t i0, int32_t n)
{
    const float* p = reinterpret_cast<const float*>(b);
    int32_t i = i0;
    if (K == 4) {
        for (; i + 4 <= i0 + n; i += 4, p += 16) {
            __m128 r0 = _mm_loadu_ps(p), r1 = _mm_loadu_ps(p + 4);
            __m128 r2 = _mm_loadu_ps(p + 8), r3 = _mm_loadu_ps(p + 12);
            _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
            _mm_storeu_ps(c[0] + i, r0);
            _mm_storeu_ps(c[1] + i, r1);
            _mm_storeu_ps(c[2] + i, r2);
            _mm_storeu_ps(c[3] + i, r3);
        }
    } else if (K == 2) {
        for (; i + 4 <= i0 + n; i += 4, p += 8) {
            const __m128 r0 = _mm_loadu_ps(p), r1 = _mm_loadu_ps(p + 4);
            _mm_storeu_ps(c[0] + i, _mm_shuffle_ps(r0, r1, _MM_SHUFFLE(2, 0, 2, 0)));
            _mm_storeu_ps(c[1] + i, _mm_shuffle_ps(r0, r1, _MM_SHUFFLE(3, 1, 3, 1)));
        }
    }
    return i - i0;
}
#else
constexpr bool kSplitInRegisters = false;
int32_t SplitFourPoints(const uint8_t*, float* const*, int, int32_t, int32_t) { return 0; }
#endif

template <int K>
void SpreadPoints(const uint8_t* b, float* const* curve, int count, int32_t i0, int32_t n)
{
    const int k = K ? K : count;
    float* c[8];
    std::copy_n(curve, std::min(k, 8), c);
    if (kSplitInRegisters && (K == 2 || K == 4)) {
        const int32_t done = SplitFourPoints(b, c, K, i0, n);
        b += size_t(done) * size_t(K) * 4;
        i0 += done;
        n -= done;
    }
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
    const int count = int(curve.size());
    if (stride > 0 && m_pOut) {
        const int32_t perChunk = int32_t(std::max<size_t>(1, (size_t(1) << 20) / stride));
        for (int32_t i0 = 0; i0 < N; i0 += std::min(perChunk, N - i0)) {
            const int32_t n = std::min(perChunk, N - i0);
            uint8_t* b = m_pOut->Extend(size_t(n) * stride);
            ForCurveCount(count, [&](auto k) {
                GatherPoints<decltype(k)::value>(b, curve.data(), count, i0, n);
            });
        }
    } else if (stride > 0) {
        // Runs of points may be spread on several threads: each writes its own points only.
        const bool read =
            m_pIn->Records(stride, size_t(N), [&](const uint8_t* b, size_t i0, size_t n) {
                ForCurveCount(count, [&](auto k) {
                    SpreadPoints<decltype(k)::value>(b, curve.data(), count, int32_t(i0),
                                                     int32_t(n));
                });
            });
        if (!read) return false;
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

namespace {

// The data keep the first 216 bytes of each element record, which hold a right list up to
// its fourth entry: a connector with more has the later slots empty while its count stays.
// The wires are kept whole, and the two connectors a wire joins list each other, so the
// entries past the fourth come back from the wires (in their order). A count the wires
// cannot fill is cut to what they give.
void RestoreCutRightLists(uint8_t (&elements)[kCircuitElements][kElementRecordSize],
                          const uint8_t (&wires)[kCircuitWires][kWireRecordSize], int32_t nodes,
                          int32_t wireCount)
{
    constexpr int kCount = 192, kSlots = 196, kKept = 4, kMax = 19;
    if (nodes >= kCircuitElements || wireCount >= kCircuitWires) return;
    for (int k = 1; k <= nodes; ++k) {
        uint8_t* rec = elements[k];
        const int32_t count = CDataFile::RecordInt(rec, kCount);
        if (count <= kKept || count > kMax) continue; // a count beyond the slots is damage
        std::vector<int32_t> joined;
        for (int w = 1; w <= wireCount; ++w) {
            const int32_t a = CDataFile::RecordInt(wires[w], 0),
                          b = CDataFile::RecordInt(wires[w], 4);
            if (a == k) joined.push_back(b);
            if (b == k) joined.push_back(a);
        }
        for (int slot = 1; slot <= kKept; ++slot) {
            auto kept = std::find(joined.begin(), joined.end(),
                                  CDataFile::RecordInt(rec, kSlots + 4 * slot));
            if (kept != joined.end()) joined.erase(kept);
        }
        int32_t n = kKept;
        for (size_t i = 0; i < joined.size() && n < count; ++i)
            CDataFile::SetRecordInt(rec, kSlots + 4 * ++n, joined[i]);
        for (int slot = n + 1; slot <= kMax; ++slot)
            CDataFile::SetRecordInt(rec, kSlots + 4 * slot, 0);
        CDataFile::SetRecordInt(rec, kCount, n);
    }
}

} // namespace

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
        if (!m_pOut && !m_bShort)
            RestoreCutRightLists(m_aElements, m_aWires, m_nCircuitNodes, m_nCircuitWires);
    } else if (m_nCircuitLayout == 0) {
        for (int k = 1; k <= m_nCircuitNodes && !m_bShort; ++k) {
            TBytes(m_oldElement, kOldElementRecordSize);
            if (!m_bShort) ConvertOldElement(k);
        }
    }
    return !m_bShort;
}

bool CDataFile::CircuitIsSound() const
{
    auto c = std::make_unique<circuit::ImpCircuit>();
    // The terminals' records are taken into the editor even where the copy holds no
    // element: they are checked too.
    c->nNodes = std::max(m_nCircuitNodes, 2);
    c->nWires = m_nCircuitWires;
    if (c->nNodes > circuit::kMaxNodeIndex || c->nWires < 0 || c->nWires > circuit::kMaxWireIndex)
        return false;
    for (int r = 1; r <= c->nNodes; ++r) circuit::LoadElement(m_aElements[r], c->nodes[r]);
    for (int r = 1; r <= c->nWires; ++r) circuit::LoadWire(m_aWires[r], c->wires[r]);
    // The terminals take their fixed places whatever their records say.
    c->nodes[1].nType = circuit::kLeftTerminalType;
    c->nodes[2].nType = circuit::kRightTerminalType;
    c->nodes[1].x = c->nodes[2].x = c->nodes[1].y = c->nodes[2].y = 0;
    return circuit::CircuitIsSound(*c, true);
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
