/*
 * Runs the peak definition dialog on a copy of the record and keeps the copy only on OK. The
 * technique and Incr E choose the dialog, and the time-based one also has its widths and threshold
 * put in order before the copy is stored.
 */
#include "document/PeakDefinition.h"
#include "technique/TechniqueTraits.h"

#include <cstdio>
#include <utility>

std::function<int(CPeakDefinition&)> CPeakDefinition::s_editor;

namespace {
const float kThresholds[28] = {1e-3f,  5e-4f,  2e-4f,  1e-4f,  5e-5f,  2e-5f,  1e-5f,
                               5e-6f,  2e-6f,  1e-6f,  5e-7f,  2e-7f,  1e-7f,  5e-8f,
                               2e-8f,  1e-8f,  5e-9f,  2e-9f,  1e-9f,  5e-10f, 2e-10f,
                               1e-10f, 5e-11f, 2e-11f, 1e-11f, 5e-12f, 2e-12f, 1e-12f};
} // namespace

float PeakThreshold(int index) { return index >= 0 && index < 28 ? kThresholds[index] : 0.0f; }

const std::vector<std::string>& PeakThresholdTexts()
{
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> t;
        for (int i = 0; i < 28; ++i) {
            // 1e-3, then 5, 2 and 1 for each decade downwards.
            static const char* const mantissa[3] = {"5.e-", "2.e-", "1.e-"};
            const char* m = i == 0 ? "1.e-" : mantissa[(i - 1) % 3];
            // Integer division steps the exponent every three entries: index 1 gives "5.e-004",
            // index 3 "1.e-004", index 4 "5.e-005" and index 27 "1.e-012".
            const int exponent = 3 + (i + 2) / 3;
            char buf[16];
            std::snprintf(buf, sizeof buf, "%s%03d", m, exponent);
            t.push_back(buf);
        }
        return t;
    }();
    return texts;
}

int CPeakDefinition::DialogId() const
{
    const int t = m_nTechnique;
    return IsTimeTrace(t, m_fIncrE) ? 222 : 221;
}

void CPeakDefinition::ApplyCurrentPeakRules()
{
    // The swap must come before the 1.1 test: widths of 10.5 and 10 become 10 and 10.5, and the
    // maximum is then raised to 11.
    if (m_fPeakRange > m_fMaxHalfPeakWidth) std::swap(m_fPeakRange, m_fMaxHalfPeakWidth);
    if (double(m_fPeakRange) * 1.1 > m_fMaxHalfPeakWidth)
        m_fMaxHalfPeakWidth = float(double(m_fPeakRange) * 1.1);
    // An index outside the list leaves the threshold as it was.
    if (m_nThresholdIndex >= 0 && m_nThresholdIndex <= 27)
        m_fPeakThreshold = PeakThreshold(m_nThresholdIndex);
}

int CPeakDefinition::Edit()
{
    if (!s_editor) return 0;
    CPeakDefinition work = *this;
    if (s_editor(work) != 1) return 0;
    if (work.DialogId() == 222) work.ApplyCurrentPeakRules();
    *this = work;
    return 1;
}
