#include "document/ui/CMuxParamDlg575.h"

#include "document/MuxSetFile.h"

#include <string>

namespace {

using V = SMuxGroupParams;
using R = vnk::ui::Control<V>;

constexpr int kOnIds[8] = {1012, 521, 524, 525, 526, 527, 528, 530};
constexpr int kPotentialIds[8] = {531, 522, 535, 532, 523, 536, 533, 529};

vnk::ui::DialogTable<V> ParamTable()
{
    vnk::ui::DialogTable<V> t{575, "Experimental Parameters for Multiplexer", {}};
    const std::vector<std::string> sens = {"1.e-003", "1.e-004", "1.e-005", "1.e-006",
                                           "1.e-007", "1.e-008", "1.e-009"};
    for (int e = 0; e < 8; ++e) {
        const std::string group = "Electrode " + std::to_string(e + 1);
        const double limit = MuxPotentialLimit(e);
        t.controls.push_back(
            R::Check(MuxOnId(e), "On", vnk::ui::Elem(&V::on, size_t(e))).In(group));
        if (e > 0)
            t.controls.push_back(
                R::Check(MuxScanId(e), "Scan", vnk::ui::Elem(&V::scan, size_t(e))).In(group));
        t.controls.push_back(R::List(MuxSensitivityId(e), "Sensitivity (A/V) .....",
                                     vnk::ui::Elem(&V::sensIndex, size_t(e)), sens)
                                 .In(group));
        t.controls.push_back(R::Float(MuxPotentialId(e), "Potential (V) ...........",
                                      vnk::ui::Elem(&V::potential, size_t(e)), -limit, limit)
                                 .In(group));
    }
    return t;
}

const vnk::ui::DialogTable<V>& Table()
{
    static const auto table = ParamTable();
    return table;
}

} // namespace

int MuxOnId(int e) { return kOnIds[e]; }
int MuxScanId(int e) { return e == 0 ? 0 : 1198 + e; }
int MuxSensitivityId(int e) { return 509 + e; }
int MuxPotentialId(int e) { return kPotentialIds[e]; }

CMuxParamDlg575::CMuxParamDlg575(QWidget* parent) : CTableDialog(Table(), m_values, parent) {}
