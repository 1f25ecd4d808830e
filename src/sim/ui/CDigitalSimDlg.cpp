// Dialog 239 "Digital Simulation": the mechanism editor with its presets, the system under
// study, the display options, and reading and saving ".sim" files.
#include "datafile/DataFileDialogs.h"
#include "document/SimDialogs.h"
#include "platform/LittleEndian.h"
#include "platform/SafeWrite.h"
#include "platform/ui/CTableDialog.h"
#include "sim/CSimMechanism.h"
#include "sim/SimFile.h"
#include "sim/SimPresets.h"
#include "sim/SimScan.h"
#include "sim/ui/CCvFitParamDlg.h"
#include "sim/ui/SimParamDialogs.h"

#include <QApplication>

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <algorithm>
#include <cstring>
#include <utility>

namespace {

using vnk::sim::SimSetup;
using R = vnk::ui::Control<SimSetup>;

const char* const kSimFilter = "Data Files (*.sim) |*.sim||";
constexpr size_t kEditorLimit = 198; // characters the buttons take from the editor

// Keeps the order of kMechanismPresets, because OnControlChanged uses the list index directly as
// an index into that array.
std::vector<std::string> PresetNames()
{
    std::vector<std::string> names;
    for (const auto& p : vnk::sim::kMechanismPresets) names.push_back(p.name);
    return names;
}

// Built once and shared by every opening of the dialog, which works because nothing in it depends
// on the set-up's values.
const vnk::ui::DialogTable<SimSetup>& Table239()
{
    // clang-format off
    static const vnk::ui::DialogTable<SimSetup> table{239, "Digital Simulation", {
        R::Lines(349, "Mechanism &Edit", &SimSetup::strMechanism),
        R::List(377, "Mec&hanism Select", &SimSetup::nPreset, PresetNames()),
        R::List(441, "S&ystem under study", &SimSetup::nSystem, {"Diffusive", "Surface"}),
        R::Check(438, "Dime&nsionless current", &SimSetup::bDimensionless),
        R::Check(386, "&Initial concentration at the equilibrium", &SimSetup::bStartAtEquilibrium),
        R::Check(385, "&Display concentration profile during run", &SimSetup::bShowProfile),
        R::Float(350, "Conc Range:", &SimSetup::fConcRange, 0.001, 100000),
        R::Float(353, "Dist Range:", &SimSetup::fDistRange, 0.001, 10),
        R::Int(354, "Time Delay Loop (usec):", &SimSetup::nDelayLoop, 0, 2000000000),
        R::Button(380, "&Read"),
        R::Button(381, "&Save"),
        R::Button(379, "Exp &Param"),
        R::Button(383, "&Kinetics"),
        R::Button(382, "&Conc"),
        R::Button(439, "E&quilibrium"),
        R::Button(442, "&Variables"),
        R::Button(361, "Si&mulate"),
    }};
    // clang-format on
    return table;
}

// Works directly on the set-up it is given; undoing on Cancel is left to RunDigitalSim, which
// passes a copy. Handlers that need the parsed mechanism parse the editor text into a
// CSimMechanism of their own and copy back selected fields at most.
class CDigitalSimDlg : public vnk::ui::CTableDialog {
public:
    CDigitalSimDlg(SimSetup& setup, QWidget* parent)
        : CTableDialog(Table239(), setup, parent), m_setup(setup)
    {
    }

protected:
    void OnInitDialog() override
    {
        if (QWidget* simulate = Item(361)) simulate->setEnabled(false);
        if (auto* read = qobject_cast<QPushButton*>(Item(380)))
            QObject::connect(read, &QPushButton::clicked, this, [this] { OnRead(); });
        if (auto* save = qobject_cast<QPushButton*>(Item(381)))
            QObject::connect(save, &QPushButton::clicked, this, [this] { OnSave(); });
        const std::pair<int, void (CDigitalSimDlg::*)()> buttons[] = {
            {379, &CDigitalSimDlg::OnExpParam},
            {383, &CDigitalSimDlg::OnKinetics},
            {382, &CDigitalSimDlg::OnConc},
            {439, &CDigitalSimDlg::OnEquilibrium},
            {442, &CDigitalSimDlg::OnVariables}};
        for (const auto& [id, handler] : buttons)
            if (auto* b = qobject_cast<QPushButton*>(Item(id)))
                QObject::connect(b, &QPushButton::clicked, this,
                                 [this, h = handler] { (this->*h)(); });
    }

    // Links list and editor both ways: choosing preset 2 puts the EE text into the editor, and
    // typing in the editor turns the choice back to entry 0.
    void OnControlChanged(int id) override
    {
        if (id == 377) {
            const int preset = ItemValue(377);
            if (preset < 0 || preset > 10) return;
            m_setup.nPreset = preset;
            PutText(vnk::sim::kMechanismPresets[preset].text);
        } else if (id == 349 && !m_bProgramText && ItemValue(377) != 0) {
            if (auto* combo = qobject_cast<QComboBox*>(Item(377))) {
                // Blocks the combo's signals while its index changes; otherwise the change could
                // come back as id 377 and replace what the user just typed with entry 0's text.
                const QSignalBlocker block(combo);
                combo->setCurrentIndex(0);
            }
            m_setup.nPreset = 0;
        }
    }

private:
    void PutText(const std::string& text)
    {
        // Marks the text change as the program's own, so that OnControlChanged does not take it
        // for typing and reset the preset just chosen.
        m_bProgramText = true;
        SetItemText(349, text);
        m_bProgramText = false;
    }

    std::string EditorText() const
    {
        std::string text = ItemText(349);
        // Cuts without a message: of a 250-byte text the first 198 bytes are parsed or saved.
        if (text.size() > kEditorLimit) text.resize(kEditorLimit);
        return text;
    }

    void ShowEditError(int n) const
    {
        CSimMechanism m;
        m.ShowEditError(n);
    }

    void OnRead()
    {
        SFileDialogRequest rq;
        rq.filter = kSimFilter;
        rq.bMustExist = true;
        rq.initialFolder = m_strFolder;
        const SFileDialogResult res = DataFileDialogs::Show(rq);
        if (!res.bOk || res.paths.empty()) return;
        const std::string& path = res.paths.front();
        if (const int e = vnk::sim::SimReadNameError(path)) return ShowEditError(e);
        std::vector<uint8_t> bytes;
        std::string text;
        // The file is read into a copy, so a failed read leaves m_setup as it was.
        SimSetup read = m_setup;
        if (!vnk::ReadFileBytes(path, bytes) || !vnk::sim::ReadSimFile(bytes, read, text))
            return ShowEditError(10); // a damaged file is no simulation file
        // The scan and the tables come from the file; the options shown follow it.
        read.fConcRange = m_setup.fConcRange;
        read.fDistRange = m_setup.fDistRange;
        read.nDelayLoop = m_setup.nDelayLoop;
        read.bStartAtEquilibrium = m_setup.bStartAtEquilibrium;
        m_setup = read;
        m_bProgramText = true;
        // The flag is raised around the refill, as in PutText, so that the change of editor text
        // does not reset nPreset.
        UpdateData(false);
        m_bProgramText = false;
    }

    void OnSave()
    {
        const std::string text = EditorText();
        if (!UpdateData(true)) return;
        CSimMechanism parser;
        parser.m_setup = m_setup;
        parser.m_strWork = text;
        // Nothing is saved unless the mechanism parses. The parser works on its own copy, from
        // which only the two counts, szSpecies and acReactions return, so that the tables in the
        // set-up match the text written with them.
        if (!parser.ParseMechanism()) return;
        m_setup.nSpecies = parser.m_setup.nSpecies;
        m_setup.nReactions = parser.m_setup.nReactions;
        std::memcpy(m_setup.szSpecies, parser.m_setup.szSpecies, sizeof m_setup.szSpecies);
        std::memcpy(m_setup.acReactions, parser.m_setup.acReactions, sizeof m_setup.acReactions);
        SFileDialogRequest rq;
        rq.bSave = true;
        rq.filter = kSimFilter;
        rq.initialFolder = m_strFolder;
        const SFileDialogResult res = DataFileDialogs::Show(rq);
        if (!res.bOk || res.paths.empty()) return;
        std::string path = res.paths.front();
        if (const int e = vnk::sim::SimSaveName(path)) return ShowEditError(e);
        vnk::WriteFileOrTell(path, vnk::sim::WriteSimFile(m_setup, text));
    }

    // The editor's text parsed into a copy of the set-up; false after the parser's message.
    bool Parsed(CSimMechanism& parser)
    {
        const std::string text = EditorText();
        // UpdateData comes before the copy, so that the parser starts from the values now in the
        // dialog.
        if (!UpdateData(true)) return false;
        parser.m_setup = m_setup;
        parser.m_strWork = text;
        return parser.ParseMechanism() != 0;
    }

    void OnExpParam()
    {
        if (!UpdateData(true)) return;
        if (RunSimScanDialog(m_setup, this) != 1) return;
        // Runs right after an accepted edit, so that limits typed in the wrong order, say high
        // -0.2 and low 0.3, are swapped before anything else uses them.
        vnk::sim::MakeScanConsistent(m_setup);
    }

    void OnConc()
    {
        CSimMechanism parser;
        if (!Parsed(parser)) return;
        if (RunSimConcDialog(parser.m_setup, this) != 1) return;
        // Only concentrations and diffusion values return; the parsed species and lines stay in
        // the parser's copy. Cell 0 is skipped, as species count from 1.
        for (int i = 1; i <= vnk::sim::kMaxSpecies; ++i) {
            m_setup.afConc[i] = parser.m_setup.afConc[i];
            m_setup.afDiffusion[i] = parser.m_setup.afDiffusion[i];
        }
    }

    void OnEquilibrium()
    {
        CSimMechanism parser;
        // Each step runs only if the one before succeeded. Nothing is copied back, so whatever the
        // dialog or the preparation changes in the parser is dropped.
        if (!Parsed(parser) || !parser.CheckKinetics() || !parser.PrepareMechanism()) return;
        RunSimEquilibriumDialog(parser.m_setup, this);
    }

    void OnKinetics()
    {
        CSimMechanism parser;
        if (!Parsed(parser)) return;
        parser.BuildReactionRows();
        parser.ComputeEquilibrium();
        // Turns the parser's list, counted from 1, into one counted from 0 for the dialog: with
        // two determined lines, m_anDetermined[1] and [2] land in cells 0 and 1. The clamp to 13
        // keeps the writes inside the 14 cells.
        int determined[vnk::sim::kLineCells] = {};
        const int count = std::clamp<int>(parser.m_nDetermined, 0, vnk::sim::kMaxLines);
        for (int k = 0; k < count; ++k) determined[k] = parser.m_anDetermined[k + 1];
        if (RunSimKineticsDialog(parser.m_setup, determined, count, this) != 1) return;
        for (int L = 1; L <= vnk::sim::kMaxLines; ++L) {
            m_setup.afKoKf[L] = parser.m_setup.afKoKf[L];
            m_setup.afEoKb[L] = parser.m_setup.afEoKb[L];
            m_setup.afAlpha[L] = parser.m_setup.afAlpha[L];
        }
        parser.CheckKinetics(); // its messages are shown; the constants stay as typed
    }

    void OnVariables()
    {
        if (!UpdateData(true)) return;
        RunSimVariablesDialog(m_setup, this);
    }

    SimSetup& m_setup;
    std::string m_strFolder;
    bool m_bProgramText = false;
};

// Falls back to the active window, which may be null, when no top-level widget bears the name.
QWidget* MainWindow()
{
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == "CMainFrame") return top;
    return QApplication::activeWindow();
}

class CQtSimDialogs : public CSimDialogs {
public:
    int RunDigitalSim(SimSetup& setup) override
    {
        // A result other than 1 drops the whole work copy, including values accepted in the
        // sub-dialogs and a file read meanwhile.
        SimSetup work = setup;
        CDigitalSimDlg dlg(work, MainWindow());
        const int r = dlg.DoModal();
        if (r == 1) setup = work;
        return r;
    }
    int RunCvFitParams(vnk::sim::CvFitParams& params) override
    {
        return RunCvFitParamDialog(params, MainWindow());
    }
    int RunApproachParams(vnk::sim::ApproachParams& params) override
    {
        return RunApproachDialog(params, MainWindow());
    }
};

} // namespace

void InstallQtSimDialogs()
{
    // Install receives a pointer, so the object is static and lasts after this function returns.
    static CQtSimDialogs dialogs;
    CSimDialogs::Install(&dialogs);
}
