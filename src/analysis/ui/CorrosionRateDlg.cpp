/*
 * Runs the corrosion dialog over a reference to the working data. The values live in m_model,
 * which the control table ties to the fields: UpdateData(true) brings the fields into it and
 * UpdateData(false) shows it. Calculate and OnFit copy the model into an SCorrosionInputs, let
 * m_data work on that, and copy it back with whatever the call changed. ShowResults then turns
 * m_results into the strings of the result fields. OK calculates again before it closes, so the
 * results handed back belong to the inputs handed back.
 */
#include "analysis/ui/CorrosionRateDlg.h"

#include "platform/Prompt.h"

#include <QApplication>
#include <QComboBox>
#include <QWidget>

#include <cstdio>

namespace {

using M = SCorrosionModel;
using R = vnk::ui::Control<M>;

vnk::ui::DialogTable<M> MakeTable()
{
    vnk::ui::DialogTable<M> t{387, "Corrosion Rate Calculation", {}};
    auto& c = t.controls;
    c.push_back(R::List(IDC_CR_SEGMENT, "Data Segment:", &M::segment, {"1", "2"}));
    c.push_back(R::Float(IDC_CR_EQ, "Equilibrium Potential (V):", &M::eq, -10, 10));
    c.push_back(R::Float(IDC_CR_RANGE, "Tafel Slope E Range:", &M::range, 0.02, 0.15));
    const char* cath = "Cathodic Tafel Slope Potential Range";
    const char* an = "Anodic Tafel Slope Potential Range";
    c.push_back(R::Float(IDC_CR_CATH_START, "", &M::cathStart, -10, 10).In(cath));
    c.push_back(R::Float(IDC_CR_CATH_END, "to", &M::cathEnd, -10, 10).In(cath));
    c.push_back(R::Float(IDC_CR_AN_START, "", &M::anStart, -10, 10).In(an));
    c.push_back(R::Float(IDC_CR_AN_END, "to", &M::anEnd, -10, 10).In(an));
    c.push_back(R::Float(IDC_CR_AREA, "Area (cm^2):", &M::area, 0, 10000));
    c.push_back(R::Float(IDC_CR_WEIGHT, "Formula Weight:", &M::weight, 0, 1000000));
    c.push_back(R::Float(IDC_CR_ELECTRONS, "No of Electrons:", &M::electrons, 0, 5));
    c.push_back(R::Float(IDC_CR_DENSITY, "Density (g/cm^3):", &M::density, 0, 22));
    c.push_back(R::Check(IDC_CR_FIX_CATH, "Fix Cathodic E Range", &M::fixCath));
    c.push_back(R::Check(IDC_CR_FIX_AN, "Fix Anodic E Range", &M::fixAn));
    const char* labels[9] = {
        "Cathodic Tafel Slope:", "Anodic Tafel Slope:",    "Cathodic Intercept:",
        "Anodic Intercept:",     "Linear Polarization R:", "Corrosion Current (A):",
        "Corr Rate (mil/year):", "Corr Rate (Angs/min):",  "Corr Rate (gram/hour):"};
    for (int i = 0; i < 9; ++i) {
        vnk::ui::Member<M> m;
        // i is captured by value because the table outlives the loop.
        m.getText = [i](const M& x) { return x.results[i]; };
        c.push_back(R::Text(IDC_CR_RESULT + i, labels[i], m));
    }
    c.push_back(R::Button(IDC_CR_CALCULATE, "&Calculate"));
    c.push_back(R::Button(IDC_CR_FIT, "Fit"));
    c.push_back(R::Button(IDC_CR_DEFAULT, "&Default Setting"));
    return t;
}

const vnk::ui::DialogTable<M>& Table()
{
    static const auto t = MakeTable();
    return t;
}

std::string Format(const char* f, float v)
{
    // 64 bytes hold the longest case here: the largest float under "%.3f" takes a sign, 39 digits,
    // a point and 3 decimals, 44 characters.
    char buf[64];
    std::snprintf(buf, sizeof buf, f, double(v));
    return buf;
}

} // namespace

// The base class is constructed before m_model, so its constructor can bind the model but must not
// read it.
CCorrosionRateDlg::CCorrosionRateDlg(const CCorrosionRate& data, QWidget* parent)
    : CTableDialog(Table(), m_model, parent), m_data(data)
{
}

// Sets the model alone; the fields follow at the next UpdateData(false). Inputs is the reverse,
// and a new input has to be added to both.
void CCorrosionRateDlg::SetInputs(const SCorrosionInputs& in)
{
    M& m = m_model;
    m.segment = in.segment, m.eq = in.equilibriumE, m.range = in.tafelRange;
    m.cathStart = in.cathodicStart, m.cathEnd = in.cathodicEnd;
    m.anStart = in.anodicStart, m.anEnd = in.anodicEnd;
    m.area = in.area, m.weight = in.formulaWeight, m.electrons = in.electrons;
    m.density = in.density, m.fixCath = in.bFixCathodic, m.fixAn = in.bFixAnodic;
}

SCorrosionInputs CCorrosionRateDlg::Inputs() const
{
    const M& m = m_model;
    SCorrosionInputs in;
    in.segment = m.segment, in.equilibriumE = m.eq, in.tafelRange = m.range;
    in.cathodicStart = m.cathStart, in.cathodicEnd = m.cathEnd;
    in.anodicStart = m.anStart, in.anodicEnd = m.anEnd;
    in.area = m.area, in.formulaWeight = m.weight, in.electrons = m.electrons;
    in.density = m.density, in.bFixCathodic = m.fixCath, in.bFixAnodic = m.fixAn;
    return in;
}

void CCorrosionRateDlg::OnInitDialog()
{
    for (int i = 0; i < 9; ++i)
        if (QWidget* w = Item(IDC_CR_RESULT + i)) w->setEnabled(false);
    const M& m = m_model;
    // Default ranges are filled in only when all five potentials are 0. If one differs, such as a
    // cathodic start of -0.2 with the rest 0, the caller's set is kept.
    if (m.eq == 0 && m.cathStart == 0 && m.cathEnd == 0 && m.anStart == 0 && m.anEnd == 0)
        SetDefaultRanges();
}

void CCorrosionRateDlg::OnControlChanged(int id)
{
    switch (id) {
    case IDC_CR_CALCULATE: Calculate(); break;
    case IDC_CR_FIT: OnFit(); break;
    case IDC_CR_DEFAULT: SetDefaultRanges(); break;
    case IDC_CR_SEGMENT: {
        const int chosen = ItemValue(IDC_CR_SEGMENT);
        if (!UpdateData(true)) return;
        // The list counts from 0, so 1 is the second segment. When the data has only one, the
        // choice goes back to 0 and the ranges are not recalculated.
        if (chosen == 1 && m_data.Segments() < 2) {
            ShowError(5);
            m_model.segment = 0;
            UpdateData(false);
            return;
        }
        SetDefaultRanges();
        break;
    }
    default: break;
    }
}

void CCorrosionRateDlg::ShowError(int code)
{
    static const char* const kText[8] = {
        "",
        "Equilibrium Potential is out of potential range.",
        "Potential at least 80 mV more negative than equilibrium potential is required for fitting.",
        "Potential at least 80 mV more positive than equilibrium potential is required for fitting.",
        "Potential at zero current not found.",
        "Only 1 segment data is available.",
        "No linear polarization resistance: fewer than three points lie within 10 mV of the "
        "equilibrium potential, or their current does not change.",
        "No Tafel slope: the logarithm of the current does not change over the potential range."};
    // Code 5 gets no line about the data: it is raised while the model still names the second
    // segment, and the calls below would ask for limits of a segment the data lacks.
    std::string text = code >= 1 && code <= 7 ? kText[code] : "";
    // Which data the calculation looked at, and where to choose others.
    if (code != 5 && code >= 1 && code <= 7)
        text += "\n\nLooked at " + m_data.SegmentText(Inputs().segment) + ", from " +
                Format("%.3f", m_data.Emin(Inputs().segment)) + " to " +
                Format("%.3f", m_data.Emax(Inputs().segment)) +
                " V; choose another under \"Data Segment:\".";
    vnk::Prompt::BeepAndShow(text, vnk::MB_OK | vnk::MB_ICONEXCLAMATION, "Error");
}

void CCorrosionRateDlg::SetDefaultRanges()
{
    SCorrosionInputs in = Inputs();
    m_data.SetDefaultRanges(in);
    SetInputs(in);
    UpdateData(false);
}

void CCorrosionRateDlg::ShowResults()
{
    const SCorrosionResults& r = m_results;
    // A slope of 0.118 prints as "0.118" when both sides were fitted, else as "1.180e-01".
    const char* f = r.bothSides ? "%.3f" : "%.3e";
    std::string* s = m_model.results;
    // A line or a resistance that was not fitted shows no number, not a 0 that reads as
    // one the results came from.
    const bool cathodic = r.bothSides || r.cathodicFirst != r.cathodicLast;
    // A branch counts as fitted when its first and last differ. With cathodic 10 to 40 and anodic
    // 0 to 0, the cathodic slope and intercept show and the anodic ones stay empty.
    const bool anodic = r.bothSides || r.anodicFirst != r.anodicLast;
    s[0] = cathodic ? Format(f, r.cathodicTafel) : "";
    s[1] = anodic ? Format(f, r.anodicTafel) : "";
    s[2] = cathodic ? Format(f, r.cathodicIntercept) : "";
    s[3] = anodic ? Format(f, r.anodicIntercept) : "";
    s[4] = r.polarizationR != 0 ? Format("%.1f", r.polarizationR) : "";
    s[5] = Format("%.3e", r.corrosionCurrent);
    // The three rates are judged together: if one is not 0, all of them print with an exponent.
    const bool rates = r.rateMilYear != 0 || r.rateAngsMin != 0 || r.rateGramHour != 0;
    s[6] = rates ? Format("%.3e", r.rateMilYear) : "0";
    s[7] = rates ? Format("%.3e", r.rateAngsMin) : "0";
    s[8] = rates ? Format("%.3e", r.rateGramHour) : "0";
}

bool CCorrosionRateDlg::Calculate()
{
    if (!UpdateData(true)) return false;
    SCorrosionInputs in = Inputs();
    const int code = m_data.Calculate(in, m_results);
    // Done before code is tested, so the model has what the call left in the inputs even on
    // failure, and ShowError names the segment from it.
    SetInputs(in);
    if (code) {
        UpdateData(false);
        ShowError(code);
        return false;
    }
    ShowResults();
    UpdateData(false);
    TellWhatIsMissing();
    return true;
}

void CCorrosionRateDlg::TellWhatIsMissing()
{
    // Said once: OK calculates again, and the same note is not said twice.
    const std::string note = OneBranchNote(m_results);
    if (!note.empty() && note != m_strToldNote)
        vnk::Prompt::MessageBox(note, "Corrosion Rate Calculation",
                                vnk::MB_OK | vnk::MB_ICONINFORMATION);
    // Stored even when empty, so a result without a note lets the same note be shown again later.
    m_strToldNote = note;
}

void CCorrosionRateDlg::OnFit()
{
    if (!UpdateData(true)) return;
    SCorrosionInputs in = Inputs();
    const int code = m_data.Fit(in, m_results);
    SetInputs(in);
    if (code) {
        UpdateData(false);
        ShowError(code);
        return;
    }
    ShowResults();
    UpdateData(false);
    TellWhatIsMissing();
}

bool CCorrosionRateDlg::OnOK()
{
    if (!Calculate()) return false;
    // Set after Calculate, because the index is looked up from the inputs as that call left them.
    // An earlier Fit reaches this point through its inputs.
    m_results.equilibriumIndex = m_data.EquilibriumIndex(Inputs());
    return CTableDialog::OnOK();
}
