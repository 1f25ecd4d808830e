/*
 * Offers two cut-off frequencies, chosen by hand or derived from the technique and its timing. The
 * caller's values are updated directly, and while automatic is on the radio buttons only display
 * the derived choice.
 */
#include "hardware/CFilterSettingDlg433.h"

#include "technique/TechniqueId.h"

namespace {

using M = SFilter433Values;
using R = vnk::ui::Control<M>;

const vnk::ui::DialogTable<M>& Table433()
{
    static const vnk::ui::DialogTable<M> table{
        433,
        "Filter Setting",
        {
            R::Check(CFilterSettingDlg433::kAutomatic, "Automatic Setting", &M::m_bAutomatic)
                .In("Cutoff Frequency Setting"),
            R::Radio(CFilterSettingDlg433::kCutoff, "", &M::m_nCutoff, {"1600 Hz", "16 Hz"})
                .In("Cutoff Frequency Setting"),
        }};
    return table;
}

} // namespace

CFilterSettingDlg433::CFilterSettingDlg433(SFilter433Values& values, QWidget* parent)
    : CTableDialog(Table433(), values, parent), m_v(values)
{
}

// Returns 1 for 16 Hz and 0 for 1600 Hz. The thresholds leave room for float rounding: 0.01 stored
// as a float lies just below 0.01, yet still passes 0.009999.
int32_t CFilterSettingDlg433::AutomaticCutoff(const SFilter433Values& v)
{
    if (v.m_nTechnique == TECH_CV || v.m_nTechnique == TECH_LSV)
        return double(v.m_fScanRate) <= 0.10001 ? 1 : 0;
    if (v.m_nTechnique == TECH_IT) return double(v.m_fSampleInterval) >= 0.009999 ? 1 : 0;
    return 0;
}

void CFilterSettingDlg433::OnInitDialog()
{
    // Derived anew on opening, since the technique or its parameters may differ from when the
    // cut-off was stored.
    if (m_v.m_bAutomatic) m_v.m_nCutoff = AutomaticCutoff(m_v);
    SetItemValue(kCutoff, m_v.m_nCutoff);
}

void CFilterSettingDlg433::OnControlChanged(int id)
{
    if (id == kAutomatic) {
        m_v.m_bAutomatic = ItemValue(kAutomatic);
        // Switching automatic off keeps the last derived cut-off as the starting point for a
        // manual choice.
        if (m_v.m_bAutomatic) m_v.m_nCutoff = AutomaticCutoff(m_v);
        SetItemValue(kCutoff, m_v.m_nCutoff);
    } else if (id == kCutoff) {
        // While the technique decides, a click is undone.
        if (m_v.m_bAutomatic) SetItemValue(kCutoff, m_v.m_nCutoff);
        else m_v.m_nCutoff = ItemValue(kCutoff);
    }
}
