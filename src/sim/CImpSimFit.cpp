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
#include <memory>
#include <string>
#include <vector>

namespace {

// The least impedance a fit measures its misfit against (ohm): a nanohm is far below any a cell
// and its leads show, and one such point would outweigh every other.
constexpr double kLeastFitImpedance = 1e-9;

} // namespace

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
    // The misfit is measured relative to each point's impedance: a point of none, of no value,
    // of an infinite one or of one far below any a cell shows leaves the fit nothing to measure
    // (or lets that one point outweigh every other), so nothing is fitted and no error is drawn.
    for (int i = 0; i < m_nFreqCount; ++i) {
        const double z = std::hypot(double(m_fZreExp[i]), double(m_fZimExp[i]));
        if (z >= kLeastFitImpedance && std::isfinite(z)) continue;
        char what[120];
        if (std::isnan(z)) std::snprintf(what, sizeof what, "an impedance that is not a number");
        else if (std::isinf(z))
            std::snprintf(what, sizeof what,
                          "an infinite impedance, against which no misfit can be measured");
        else if (z == 0)
            std::snprintf(what, sizeof what,
                          "an impedance of 0, against which no misfit can be measured");
        else
            std::snprintf(what, sizeof what,
                          "an impedance of %.3g ohm, too small for any misfit against it to be "
                          "measured",
                          z);
        m_bShowFitStatus = 0;
        char text[320];
        std::snprintf(text, sizeof text,
                      "Nothing was fitted: point %d of the data (%.4g Hz) has %s. The data may "
                      "lack a value there.",
                      i + 1, double(m_fFreq[i]), what);
        BeepAlert();
        vnk::Prompt::MessageBox(text, "Fitting", vnk::MB_OK | vnk::MB_ICONWARNING);
        return true;
    }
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
    std::vector<FreeValue> free;
    for (int k = 3; k <= m_nNodes; ++k)
        for (int j = 0; j < m_elements[k].nParams && j < circuit::kMaxParams; ++j) {
            const Element& fitted = out.nodes[k];
            const float v = fitted.fParam[j];
            if (!std::isfinite(v) || v <= 0) continue;
            m_elements[k].fParam[j] = v;
            if (fitted.bFixed[j] || fitted.nFree < 1 || !(fitted.fMin[j] < fitted.fMax[j]))
                continue;
            free.push_back({k, j, fitted.fMin[j], fitted.fMax[j]});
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
    const bool capped = out.capped && !out.stopped;
    m_fit.reset();
    ComputeSpectrum();
    m_fFitError =
        static_cast<float>(std::sqrt(std::min(residual, 1e30) / std::max(1, m_nFreqCount)));
    StoreResult(2);
    BeepAlert();
    // A misfit beyond the data's own scatter is said with its size: held on a bound, that
    // bound is why; otherwise the circuit, or the values the search found, do not describe
    // the data.
    const Misfit misfit = FitMisfit();
    char misses[200] = "";
    if (misfit.zeroPoint < 0 && !misfit.withinScatter)
        std::snprintf(misses, sizeof misses,
                      "the fitted spectrum misses the data by up to %.3g %% of their impedance "
                      "(%.3g %% rms), more than their own scatter",
                      100 * misfit.largest, 100 * misfit.rms);
    if (!onBound.empty()) {
        if (*misses) onBound += std::string("\n\nHeld there, ") + misses + ".";
        vnk::Prompt::MessageBox("The fit ended on a bound; the data may lie beyond it:\n" + onBound,
                                "Fitting", vnk::MB_OK | vnk::MB_ICONWARNING);
    }
    std::string said;
    if (capped) {
        char text[200];
        std::snprintf(text, sizeof text,
                      "The fit ended on its limit of %d steps while its error still fell "
                      "(error %.3g): the values are the best it found, not a converged fit.",
                      circuit::kFinalSteps, double(m_fFitError));
        said = text;
    } else if (onBound.empty() && *misses && !out.stopped) {
        misses[0] = 'T';
        said = std::string(misses) +
               ": the circuit, or the values the search found, do not describe them.";
    }
    // A fit the user stopped has not found its values yet: nothing to say of them.
    const std::string loose =
        out.stopped || !misfit.withinScatter ? std::string() : LooseValuesText(free);
    if (!loose.empty()) said += (said.empty() ? "" : "\n\n") + loose;
    if (!said.empty())
        vnk::Prompt::MessageBox(said, "Fitting", vnk::MB_OK | vnk::MB_ICONINFORMATION);
}

CImpSim::Misfit CImpSim::FitMisfit() const
{
    Misfit m;
    const int n = m_nFreqCount;
    if (n < 1) return m;
    // e: the relative deviations, real and imaginary parts, in the order of the data.
    std::vector<double> re(size_t(n), 0.0), im(size_t(n), 0.0);
    double squares = 0;
    for (int i = 0; i < n; ++i) {
        const double mag = std::hypot(double(m_fZreExp[i]), double(m_fZimExp[i]));
        if (!(mag > 0)) {
            m.zeroPoint = i;
            return m;
        }
        re[size_t(i)] = (double(m_fZreSim[i]) - m_fZreExp[i]) / mag;
        im[size_t(i)] = (double(m_fZimSim[i]) - m_fZimExp[i]) / mag;
        const double d2 = re[size_t(i)] * re[size_t(i)] + im[size_t(i)] * im[size_t(i)];
        squares += d2;
        m.largest = std::max(m.largest, std::sqrt(d2));
    }
    m.rms = std::sqrt(squares / n);
    // Scatter of independent errors of size s: each point's deviation has a mean square of
    // 2 s^2 (both parts), and the change from one point to the next twice that. Half the
    // mean square change is then the data's own scatter, whatever the misfit's size.
    double changes = 0;
    for (size_t i = 1; i < size_t(n); ++i) {
        const double dr = re[i] - re[i - 1], di = im[i] - im[i - 1];
        changes += dr * dr + di * di;
    }
    const double scatter = n > 1 ? std::sqrt(changes / (2.0 * (n - 1))) : 0.0;
    // Random errors give an rms near the scatter; the margin of sqrt 2 leaves room for the
    // chance of a few dozen points.
    m.withinScatter = m.rms <= 1e-3 || m.rms <= std::sqrt(2.0) * scatter;
    return m;
}

std::string CImpSim::LooseValuesText(const std::vector<FreeValue>& free) const
{
    // The fitted spectrum is the reference each moved value's spectrum is measured against,
    // as the fit error measures the data: rms of |dZ| / |Z| over the points.
    const int n = m_nFreqCount;
    if (n < 1 || free.empty()) return "";
    auto ref = std::make_unique<circuit::FitProblem>();
    ref->nNodes = m_nNodes;
    std::copy(std::begin(m_elements), std::end(m_elements), ref->nodes);
    ref->w.assign(m_fOmega, m_fOmega + n);
    ref->sqrtW.assign(m_fSqrtOmega, m_fSqrtOmega + n);
    ref->zre.assign(m_fZreSim, m_fZreSim + n);
    ref->zim.assign(m_fZimSim, m_fZimSim + n);
    // A change below a thousandth of the impedance, or below the fit's own misfit, is one the
    // data cannot tell.
    const double unseen = std::max(1e-3, double(m_fFitError));
    auto moved = std::make_unique<Element[]>(circuit::kMaxNodes);
    std::string lines;
    for (const FreeValue& f : free) {
        const double v = m_elements[f.node].fParam[f.k];
        // The exponents of the constant phase and Cole elements move by 0.1, any other value
        // twofold.
        const int32_t type = m_elements[f.node].nType;
        const bool exponent =
            f.k == 1 && (type == circuit::CET_CPE || type == circuit::CET_COLE_COLE ||
                         type == circuit::CET_COLE_DAVIDSON);
        std::string fits;
        int count = 0;
        for (double to : {exponent ? v - 0.1 : v / 2, exponent ? v + 0.1 : v * 2}) {
            const float t = static_cast<float>(std::clamp(to, double(f.lo), double(f.hi)));
            if (t == float(v)) continue;
            std::copy(std::begin(m_elements), std::end(m_elements), moved.get());
            moved[f.node].fParam[f.k] = t;
            const double change = std::sqrt(circuit::FitResidual(*ref, moved.get()) / n);
            if (!(change < unseen)) continue;
            char text[32];
            std::snprintf(text, sizeof text, "%.3g", double(t));
            fits += (count++ ? " and " : "") + std::string(text);
        }
        if (!count) continue;
        char text[200];
        std::snprintf(text, sizeof text, "\n%s, parameter %d = %.3g: %s %s as well",
                      ElementLabel(f.node).c_str(), f.k + 1, v, fits.c_str(),
                      count > 1 ? "fit" : "fits");
        lines += text;
    }
    if (lines.empty()) return "";
    char head[200];
    std::snprintf(head, sizeof head,
                  "The data do not determine these values: moved as shown, each changes the "
                  "fitted spectrum by less than the fit error or a thousandth (%.3g of the "
                  "impedance).",
                  unseen);
    return head + lines;
}
