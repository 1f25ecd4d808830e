// CImpSim: the fit on a worker thread over a copy of the circuit; its result is applied on
// the owner's thread by PollFit.
#include "sim/CImpSim.h"

#include "platform/Prompt.h"
#include "platform/Ticks.h"
#include "sim/CircuitElements.h"
#include "sim/CircuitFit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

std::string CImpSim::ElementLabel(int node) const
{
    const auto nameOf = [this](int k) {
        const Element& e = m_elements[k];
        return std::string(e.szName, strnlen(e.szName, sizeof e.szName));
    };
    const std::string name = nameOf(node);
    int place = 0, count = 0;
    for (int k = 3; k <= m_nNodes; ++k)
        if (nameOf(k) == name) {
            ++count;
            if (k <= node) ++place;
        }
    if (name.empty()) return "element " + std::to_string(node - 2);
    if (count == 1 && name != circuit::TypeName(m_elements[node].nType)) return name;
    return name + std::to_string(place);
}

bool CImpSim::StartFit()
{
    if (IsFitRunning()) return true;
    if (!PrepareFitData()) return false;
    m_fFitError = 1e20f;
    m_bShowFitStatus = 1;
    auto p = MakeFitProblem();
    PushHistory();
    m_dwFitStart = vnk::GetTickCount();
    m_dwFitTime = 0;
    m_bFitArmed = 1;
    m_nFitEditCount = m_nEditCount;
    m_fit = std::make_unique<circuit::CircuitFitJob>(std::move(p));
    return true;
}

std::unique_ptr<circuit::FitProblem> CImpSim::MakeFitProblem()
{
    auto p = std::make_unique<circuit::FitProblem>();
    p->nNodes = m_nNodes;
    std::copy(std::begin(m_elements), std::end(m_elements), p->nodes);
    for (int i = 0; i < circuit::kMaxNodes; ++i)
        for (int k = 0; k < circuit::kMaxParams; ++k) {
            // Free parameters take their present values; fixed ones the saved ones.
            if (!m_elements[i].bFixed[k] || m_fFitParams[i][k] == 0)
                m_fFitParams[i][k] = m_elements[i].fParam[k];
            p->fitParams[i][k] = m_fFitParams[i][k];
        }
    const int n = m_nFreqCount;
    p->w.assign(m_fOmega, m_fOmega + n);
    p->sqrtW.assign(m_fSqrtOmega, m_fSqrtOmega + n);
    p->zre.assign(m_fZreExp, m_fZreExp + n);
    p->zim.assign(m_fZimExp, m_fZimExp + n);
    return p;
}

void CImpSim::RequestFitStop()
{
    if (m_fit) m_fit->RequestStop();
}

bool CImpSim::IsFitRunning() const { return m_fit != nullptr; }

bool CImpSim::PollFit()
{
    if (!m_fit) return false;
    m_dwFitTime = vnk::GetTickCount() - m_dwFitStart;
    const double best = m_fit->BestResidual();
    if (m_nFreqCount > 0 && best < 1e29)
        m_fFitError = static_cast<float>(std::sqrt(best / m_nFreqCount));
    if (!m_fit->Done()) return false;
    ApplyFitResult();
    return true;
}

void CImpSim::WaitForFit()
{
    if (!m_fit) return;
    m_fit->Wait();
    ApplyFitResult();
}

void CImpSim::ApplyFitResult()
{
    m_fit->Wait();
    const circuit::FitOutcome& out = m_fit->Outcome();
    m_bFitArmed = 0;
    m_bShowFitStatus = 1;
    m_dwFitTime = vnk::GetTickCount() - m_dwFitStart;
    // The values are written back by node: only into the circuit they were fitted for.
    if (m_nEditCount != m_nFitEditCount) {
        m_fit.reset();
        BeepAlert();
        vnk::Prompt::MessageBox(
            "The circuit was changed while the fit ran: its result is not used.", "Fitting",
            vnk::MB_OK | vnk::MB_ICONWARNING);
        return;
    }
    // The fitted values; the element records keep their own flags and bounds. A value the
    // search pressed against a bound is no fit of the data: the user is told which, by the
    // element's label and its place among the elements of that label in the order they were
    // placed (the second "C" placed is C2), as the canvas shows no numbers.
    std::string onBound;
    for (int k = 3; k <= m_nNodes; ++k)
        for (int j = 0; j < m_elements[k].nParams && j < circuit::kMaxParams; ++j) {
            const Element& fitted = out.nodes[k];
            const float v = fitted.fParam[j];
            if (!std::isfinite(v) || v <= 0) continue;
            m_elements[k].fParam[j] = v;
            if (fitted.bFixed[j] || fitted.nFree < 1 || !(fitted.fMin[j] < fitted.fMax[j]))
                continue;
            const bool atMax = v >= fitted.fMax[j] * (1 - 1e-4);
            const bool atMin = v <= fitted.fMin[j] * (1 + 1e-4);
            if (!atMax && !atMin) continue;
            const std::string label = ElementLabel(k);
            char text[200];
            std::snprintf(text, sizeof text, "%s%s, parameter %d = %g: %s bound %g",
                          onBound.empty() ? "" : "\n", label.c_str(), j + 1, double(v),
                          atMax ? "upper" : "lower",
                          double(atMax ? fitted.fMax[j] : fitted.fMin[j]));
            onBound += text;
        }
    const double residual = out.residual; // the outcome goes with the job
    m_fit.reset();
    ComputeSpectrum();
    m_fFitError =
        static_cast<float>(std::sqrt(std::min(residual, 1e30) / std::max(1, m_nFreqCount)));
    StoreResult(2);
    BeepAlert();
    if (!onBound.empty())
        vnk::Prompt::MessageBox("The fit ended on a bound; the data may lie beyond it:\n" + onBound,
                                "Fitting", vnk::MB_OK | vnk::MB_ICONWARNING);
}
