// Dialog 263, the technique chooser, driven through its controls.
#include "document/TechniqueId.h"
#include "document/ui/CTechniqueDlg.h"
#include "platform/Prompt.h"
#include "settings/SettingsGlobals.h"
#include "support/PromptRecorder.h"
#include "support/TempFolder.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

namespace {

using vnk::test::PromptRecorder;

// Fixture for driving the chooser through its own controls. SetUp keeps the globals that the
// dialog reads or stores and forces the list view, and TearDown puts the kept ones back, so one
// test's OK does not change the next test's start. A test sets members on a CTechniqueDlg, hands
// Run the user's actions, and then checks the members and globals that the closed dialog left
// behind.
class Chooser : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedDefault = g_nDefaultTechnique;
        savedTree = g_bViewAsTree;
        savedStartup = g_bShowOnStartup;
        savedMap = g_mapCategoryExpanded;
        g_bViewAsTree = 0;
        g_bOrientalWindows = 0;
        // Help requests are recorded as numbers in helpShown, so a test can compare which topics
        // were asked for and in what order.
        oldHelp = CTechniqueDlg::SetHelpHandler([this](uint32_t c) { helpShown.push_back(c); });
    }
    void TearDown() override
    {
        // The installed handler captures this fixture, so it has to be replaced before the fixture
        // is destroyed.
        CTechniqueDlg::SetHelpHandler(oldHelp);
        g_nDefaultTechnique = savedDefault;
        g_bViewAsTree = savedTree;
        g_bShowOnStartup = savedStartup;
        g_mapCategoryExpanded = savedMap;
    }

    // Shows the dialog and runs act on it once it is up; act ends by pressing a button.
    int Run(CTechniqueDlg& dlg, std::function<void(QDialog&)> act)
    {
        // DoModal blocks until the dialog closes, so the actions are queued first and run from the
        // dialog's own event loop.
        QTimer::singleShot(0, [act] {
            auto* w = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(w, nullptr);
            act(*w);
            // An act can end with the dialog still open, for instance when its OK was refused;
            // without this DoModal would not return.
            if (w->isVisible()) w->reject(); // never leave a test hanging
        });
        return dlg.DoModal();
    }

    // Controls carry the object name ctl_ plus their number, so 1120 is looked up as ctl_1120. A
    // missing control is reported with its number, but the null pointer is still returned.
    template <class W> static W* Find(QDialog& w, int id)
    {
        W* c = w.findChild<W*>(QStringLiteral("ctl_%1").arg(id));
        EXPECT_NE(c, nullptr) << id;
        return c;
    }
    static QListWidget* List(QDialog& w) { return Find<QListWidget>(w, 1120); }
    static QTreeWidget* Tree(QDialog& w) { return Find<QTreeWidget>(w, 1721); }
    static QCheckBox* Box(QDialog& w, int id) { return Find<QCheckBox>(w, id); }
    static void Press(QDialog& w, int id) { Find<QPushButton>(w, id)->click(); }
    static QString Row(QDialog& w, int row) { return List(w)->item(row)->text(); }

    PromptRecorder boxes;
    std::vector<uint32_t> helpShown;
    CTechniqueDlg::HelpHandler oldHelp;
    int32_t savedDefault = 0, savedTree = 0, savedStartup = 0;
    std::map<std::string, int32_t> savedMap;
};

TEST_F(Chooser, PicksATechniqueWithOk)
{
    CTechniqueDlg dlg;
    dlg.m_nTechnique = TECH_CV;
    const int result = Run(dlg, [](QDialog& w) {
        EXPECT_EQ(List(w)->count(), 37);
        EXPECT_EQ(List(w)->currentRow(), 0);
        EXPECT_EQ(w.windowTitle(), "CV - Cyclic Voltammetry");
        EXPECT_EQ(Row(w, 22), "IMP - A.C. Impedance");
        // The selection signals run inside this call, so the title and the tree can be checked on
        // the very next lines.
        List(w)->setCurrentRow(21); // STEP
        EXPECT_EQ(w.windowTitle(), "STEP - Multi-Potential Steps");
        // The tree follows the list.
        EXPECT_EQ(Tree(w)->currentItem()->text(0), "STEP - Multi-Potential Steps");
        EXPECT_EQ(Tree(w)->currentItem()->parent()->text(0), "Voltage Step/Pulse");
        Press(w, vnk::IDOK);
    });
    EXPECT_EQ(result, vnk::IDOK);
    EXPECT_EQ(dlg.m_nTechnique, TECH_STEP);
    EXPECT_EQ(dlg.m_nRow, 21);
}

TEST_F(Chooser, TypingTheCodeSelectsItsRow)
{
    CTechniqueDlg dlg;
    // Starts away from CV, so that row 0 below can only come from the typed letters.
    dlg.m_nTechnique = TECH_SECM;
    Run(dlg, [](QDialog& w) {
        List(w)->setFocus();
        // Qt matches the start of the row text without regard to case, so cv finds "CV - Cyclic
        // Voltammetry".
        List(w)->keyboardSearch(QStringLiteral("cv"));
        EXPECT_EQ(List(w)->currentRow(), 0);
        Press(w, vnk::IDOK);
    });
    EXPECT_EQ(dlg.m_nTechnique, TECH_CV);
}

TEST_F(Chooser, CancelWritesNothingBack)
{
    // Both globals start at values that the ticks below would change if Cancel stored them: the
    // default would leave SECM and the startup flag would become 1.
    g_nDefaultTechnique = TECH_SECM;
    g_bShowOnStartup = 0;
    {
        CTechniqueDlg dlg;
        dlg.m_nTechnique = TECH_CA;
        const int result = Run(dlg, [](QDialog& w) {
            Box(w, 1714)->setChecked(true); // Use current tech on startup
            Box(w, 1712)->setChecked(true); // Show on startup
            List(w)->setCurrentRow(6);
            Press(w, vnk::IDCANCEL);
        });
        EXPECT_EQ(result, vnk::IDCANCEL);
        // The tick stayed in the check box and did not reach the member either.
        EXPECT_EQ(dlg.m_bUseAsDefault, 0);
    }
    EXPECT_EQ(g_nDefaultTechnique, TECH_SECM);
    EXPECT_EQ(g_bShowOnStartup, 0);
}

TEST_F(Chooser, UseAsDefaultRoundTripsThroughTheProfile)
{
    // Declared ahead of the save and load, because vnk.ini is written to and read from this
    // folder.
    vnk::test::TempFolder folder;
    g_nDefaultTechnique = TECH_SECM;
    {
        CTechniqueDlg dlg;
        dlg.m_nTechnique = TECH_SECM;
        Run(dlg, [](QDialog& w) {
            List(w)->setCurrentRow(6); // DPV
            Box(w, 1714)->setChecked(true);
            Box(w, 1722)->setChecked(true); // View as tree
            Press(w, vnk::IDOK);
        });
    }
    EXPECT_EQ(g_nDefaultTechnique, TECH_DPV);
    EXPECT_EQ(g_bViewAsTree, 1);
    CTechniqueDlg::SaveSettings();
    std::ifstream in(folder.File("vnk.ini"));
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("DefaultTechnique=6"), std::string::npos) << text;

    // Moves both globals off the saved values, so the checks after LoadSettings pass only if the
    // file was read.
    g_nDefaultTechnique = TECH_SECM;
    g_bViewAsTree = 0;
    CTechniqueDlg::LoadSettings();
    EXPECT_EQ(g_nDefaultTechnique, TECH_DPV);
    EXPECT_EQ(CTechniqueDlg::GetDefaultTechnique(), TECH_DPV);
    // This dialog is never shown: its constructor alone takes the view flag from the restored
    // global.
    CTechniqueDlg viewer;
    EXPECT_EQ(viewer.m_bViewAsTree, 1);
}

TEST_F(Chooser, PolarographicBoxFollowsTheRowAndRenamesTheVariants)
{
    CTechniqueDlg dlg;
    dlg.m_nTechnique = TECH_DPV;
    Run(dlg, [&dlg](QDialog& w) {
        QCheckBox* pol = Box(w, 122);
        EXPECT_TRUE(pol->isEnabled());
        // The flag and the row names change on the click itself, before OK.
        pol->click();
        EXPECT_EQ(dlg.m_bPolarographic, 1);
        EXPECT_EQ(Row(w, 6), "DPP - Differential Pulse Polarography");
        EXPECT_EQ(Row(w, 2), "SCP - Sampled Current Polarography");
        EXPECT_EQ(Row(w, 11), "SHACP - 2nd Harmonic A.C. Polarography");
        // Not every row has a polarographic name; this one keeps its text while the box is ticked.
        EXPECT_EQ(Row(w, 9), "SWV - Square Wave Voltammetry");
        EXPECT_EQ(w.windowTitle(), "DPP - Differential Pulse Polarography");
        // A row that has no polarographic form clears the flag, greys the box to its partial state
        // and gives row 6 its voltammetry name back.
        List(w)->setCurrentRow(4); // CA
        EXPECT_EQ(dlg.m_bPolarographic, 0);
        EXPECT_FALSE(pol->isEnabled());
        EXPECT_EQ(pol->checkState(), Qt::PartiallyChecked);
        EXPECT_EQ(Row(w, 6), "DPV - Differential Pulse Voltammetry");
        List(w)->setCurrentRow(10); // ACV
        EXPECT_TRUE(pol->isEnabled());
        // The flag was cleared on the CA row, so it has to be set anew for ACV.
        pol->click();
        Press(w, vnk::IDOK);
    });
    EXPECT_EQ(dlg.m_nTechnique, TECH_ACV);
    EXPECT_EQ(dlg.m_bPolarographic, 1);
}

TEST_F(Chooser, StrippingShowsOnlyOnTheCurrentTechniquesRow)
{
    CTechniqueDlg dlg;
    dlg.m_nTechnique = TECH_CV;
    // The flag belongs to the technique the dialog opens with, so row 0 is renamed while LSV and
    // DPV keep their plain names.
    dlg.m_bStripping = 1;
    Run(dlg, [](QDialog& w) {
        EXPECT_EQ(Row(w, 0), "CSV - Cyclic Stripping Voltammetry");
        EXPECT_EQ(Row(w, 1), "LSV - Linear Sweep Voltammetry");
        EXPECT_EQ(Row(w, 6), "DPV - Differential Pulse Voltammetry");
        Press(w, vnk::IDCANCEL);
    });
}

TEST_F(Chooser, TechniqueWithoutARowIsKeptAndACategoryIsRefused)
{
    CTechniqueDlg dlg;
    // This technique is in neither the list nor the tree, so nothing is selected, yet OK accepts
    // it and hands it back unchanged.
    dlg.m_nTechnique = TECH_LVDT;
    const int result = Run(dlg, [this](QDialog& w) {
        EXPECT_TRUE(List(w)->selectedItems().isEmpty());
        EXPECT_TRUE(Tree(w)->selectedItems().isEmpty());
        Press(w, vnk::IDOK);
        EXPECT_FALSE(w.isVisible());
        EXPECT_TRUE(boxes.Texts().empty());
    });
    EXPECT_EQ(result, vnk::IDOK);
    EXPECT_EQ(dlg.m_nTechnique, TECH_LVDT);

    CTechniqueDlg tree;
    tree.m_nTechnique = TECH_CV;
    tree.m_bViewAsTree = 1;
    const int second = Run(tree, [this, &tree](QDialog& w) {
        EXPECT_TRUE(Tree(w)->isVisible() || !w.isVisible());
        // isVisibleTo asks whether the list would show within the dialog, so the answer does not
        // depend on the dialog being on screen.
        EXPECT_FALSE(List(w)->isVisibleTo(&w));
        QTreeWidgetItem* category = Tree(w)->topLevelItem(0);
        EXPECT_EQ(category->text(0), "Scanning Probe");
        EXPECT_EQ(category->childCount(), 6);
        Tree(w)->setCurrentItem(category);
        // A category replaces the technique with kNoTechnique, which OK refuses with a prompt
        // while the dialog stays open.
        EXPECT_EQ(tree.m_nTechnique, CTechniqueDlg::kNoTechnique);
        EXPECT_TRUE(List(w)->selectedItems().isEmpty());
        Press(w, vnk::IDOK);
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Please select a technique."});
        EXPECT_TRUE(w.isVisible());
        // A real technique after the refusal makes OK work again; row 36 is the last of the 37
        // rows.
        Tree(w)->setCurrentItem(category->child(5)); // ZCCC, the last of its category
        EXPECT_EQ(List(w)->currentRow(), 36);
        Press(w, vnk::IDOK);
    });
    EXPECT_EQ(second, vnk::IDOK);
    EXPECT_EQ(tree.m_nTechnique, TECH_ZCCC);
}

TEST_F(Chooser, CategoryExpansionIsStoredOnOkAndRestored)
{
    // Keys are the category titles without spaces. Only one category has an entry, so the others
    // show what a missing entry gives: collapsed.
    g_mapCategoryExpanded = {{"VoltageSweep", 1}};
    CTechniqueDlg dlg;
    dlg.m_nTechnique = TECH_CV;
    Run(dlg, [](QDialog& w) {
        QTreeWidget* tree = Tree(w);
        EXPECT_EQ(tree->topLevelItemCount(), 7);
        EXPECT_TRUE(tree->topLevelItem(1)->isExpanded());  // Voltage Sweep
        EXPECT_FALSE(tree->topLevelItem(6)->isExpanded()); // Other
        tree->topLevelItem(6)->setExpanded(true);
        tree->topLevelItem(1)->setExpanded(false);
        Press(w, vnk::IDOK);
    });
    EXPECT_EQ(g_mapCategoryExpanded.at("Other"), 1);
    EXPECT_EQ(g_mapCategoryExpanded.at("VoltageSweep"), 0);
    // Neither stored before nor touched here, yet OK writes it as 0, so the map ends with one
    // entry for each of the seven categories.
    EXPECT_EQ(g_mapCategoryExpanded.at("VoltageStep/Pulse"), 0);
    EXPECT_EQ(g_mapCategoryExpanded.size(), 7u);
}

TEST_F(Chooser, HelpFollowsTheSelectionOnceAsked)
{
    vnk::test::TempFolder folder;
    // The button is enabled by the file's presence, whatever it contains, so it must exist before
    // the dialog opens.
    std::ofstream(folder.File("vnk.chm")) << "help";
    CTechniqueDlg dlg;
    dlg.m_nTechnique = TECH_CV;
    Run(dlg, [this](QDialog& w) {
        QPushButton* techHelp = Find<QPushButton>(w, 1723);
        EXPECT_TRUE(techHelp->isEnabled());
        List(w)->setCurrentRow(1);
        // Moving through the rows asks for no help until the button has been pressed once.
        EXPECT_TRUE(helpShown.empty());
        techHelp->click();
        List(w)->setCurrentRow(22);                        // IMP
        Tree(w)->setCurrentItem(Tree(w)->topLevelItem(0)); // a category: nothing to show
        Press(w, vnk::IDCANCEL);
    });
    // The first entry comes from the click on row 1, the second from the move to row 22; the
    // category added none.
    EXPECT_EQ(helpShown, (std::vector<uint32_t>{0x20000 + 163, 0x20000 + 156}));
}

TEST_F(Chooser, TechHelpIsDisabledWithoutTheHelpFile)
{
    // A fresh folder without vnk.chm, the counterpart of the test above.
    vnk::test::TempFolder folder;
    CTechniqueDlg dlg;
    Run(dlg, [](QDialog& w) {
        EXPECT_FALSE(Find<QPushButton>(w, 1723)->isEnabled());
        Press(w, vnk::IDCANCEL);
    });
}

} // namespace
