// Dialog 574, the multiplexer in groups, and its parameter dialog 575: group boxes check
// their eight channels, a group's parameters go through 575 with its potential limits, and
// a set goes to a ".mpl" file and comes back; wrong names and damaged files are refused.
#include "DialogInput.h"
#include "ModalScript.h"

#include "document/ui/CMultiplexerGroupDlg574.h"
#include "document/ui/CMuxParamDlg575.h"
#include "platform/LittleEndian.h"
#include "platform/Paths.h"
#include "support/PromptRecorder.h"
#include "support/TempFolder.h"

#include <QAbstractButton>
#include <QComboBox>
#include <gtest/gtest.h>

namespace {

using vnk::test::Click;
using vnk::test::ModalScript;
using vnk::test::Type;

// A group box is not a value of its own: it follows the eight channels it stands for, and a click
// on it writes those eight. The box of group g has the id IDC_MUXG_FIRST_GROUP + g - 1, and
// channel c the id IDC_MUX_FIRST_CHANNEL + c - 1.
TEST(MuxGroupDialog, GroupBoxesCheckTheirChannelsAndFollowASelection)
{
    CMultiplexerGroupDlg574 dlg;
    // The index counts from 0, so 40 / 8 = 5 gives the sixth box. One checked channel out of eight
    // is enough to show its group's box as checked.
    dlg.m_values.m_anChannels[40] = 1; // channel 41: group 6
    dlg.InitDialog();
    EXPECT_EQ(dlg.ItemValue(IDC_MUXG_FIRST_GROUP + 5), 1);
    EXPECT_EQ(dlg.ItemValue(IDC_MUXG_FIRST_GROUP + 2), 0);
    Click(dlg, IDC_MUXG_FIRST_GROUP + 2); // "Group 3": channels 17-24
    // The loop takes one channel more on either side, 16 and 25, so that a click which spills into
    // a neighbouring group fails here.
    for (int c = 16; c <= 25; ++c)
        EXPECT_EQ(dlg.ItemValue(IDC_MUX_FIRST_CHANNEL + c - 1), c >= 17 && c <= 24) << c;
    Click(dlg, IDC_MUXG_FIRST_GROUP + 2);
    for (int c = 17; c <= 24; ++c) EXPECT_EQ(dlg.ItemValue(IDC_MUX_FIRST_CHANNEL + c - 1), 0) << c;
    // Channel 41 was set before the dialog opened and lies outside group 3; neither click may
    // touch it.
    EXPECT_EQ(dlg.ItemValue(IDC_MUX_FIRST_CHANNEL + 40), 1);
}

// Dialog 575 numbers its rows from 0 within the group, while the set is indexed over all
// electrodes: row r of group g is entry (g - 1) * 8 + r. Group 3's rows 0 and 1 are therefore
// entries 16 and 17, and group 8's row 0 is entry 56.
TEST(MuxGroupDialog, GroupParamEditsThatGroupWithinTheElectrodeLimits)
{
    vnk::test::PromptRecorder boxes;
    CMultiplexerGroupDlg574 dlg;
    dlg.m_values.m_set.potential[17] = 0.5f;
    dlg.InitDialog();
    int sensShown = -1;
    std::string shown;
    ModalScript script;
    // Both answers are queued before the buttons are clicked, because each one runs while the
    // dialog opened by the click is still up.
    script.Expect("group 3", ModalScript::TitleIs("Experimental Parameters for Multiplexer"),
                  [&](QWidget& w) {
                      shown = vnk::test::Text(w, MuxPotentialId(1));
                      if (auto* list = vnk::test::Control<QComboBox>(w, MuxSensitivityId(0)))
                          sensShown = list->count();
                      Type(w, MuxPotentialId(0), "3.276"); // electrode 1 reaches 3.276 V
                      Type(w, MuxPotentialId(1),
                           "2.5"); // the others 2 V: refused, the dialog stays
                      // These clicks come before the refused OK on purpose: the On and Scan
                      // choices must outlast the refusal and be stored by the second OK.
                      Click(w, MuxOnId(1));
                      Click(w, MuxScanId(1));
                      // Index 6 is the last of the list's seven entries, so the highest index is
                      // carried through as well.
                      if (auto* list = vnk::test::Control<QComboBox>(w, MuxSensitivityId(1)))
                          list->setCurrentIndex(6);
                      Click(w, 1);
                      // -2 V is the limit itself and has to be accepted, which leaves the refusal
                      // of 2.5 V as the only box.
                      Type(w, MuxPotentialId(1), "-2");
                      Click(w, 1);
                  });
    // A second group cancelled changes nothing.
    script.Expect("group 8", ModalScript::TitleIs("Experimental Parameters for Multiplexer"),
                  [&](QWidget& w) {
                      Click(w, MuxOnId(0));
                      Click(w, 2);
                  });
    Click(dlg, MuxGroupParamId(3));
    Click(dlg, MuxGroupParamId(8));
    ASSERT_TRUE(script.Done()) << script.Report();
    EXPECT_EQ(std::stof(shown), 0.5f);
    EXPECT_EQ(sensShown, 7);
    EXPECT_EQ(boxes.Texts().size(), 1u);
    const SMuxSet& s = dlg.m_values.m_set;
    EXPECT_FLOAT_EQ(s.potential[16], 3.276f);
    EXPECT_FLOAT_EQ(s.potential[17], -2.0f);
    EXPECT_EQ(s.on[17], 1);
    EXPECT_EQ(s.scan[17], 1);
    EXPECT_EQ(s.sensIndex[17], 6);
    EXPECT_EQ(s.on[56], 0);
}

TEST(MuxGroupDialog, SaveAndReadBackASetAndRefuseWrongNames)
{
    vnk::test::PromptRecorder boxes;
    vnk::test::TempFolder dir;
    CMultiplexerGroupDlg574 dlg;
    dlg.InitDialog();
    Click(dlg, IDC_MUX_FIRST_CHANNEL + 9);
    Click(dlg, IDC_MUXG_GROUP_PARAM);
    // The values are set after InitDialog and go straight into the record, so the save has to
    // bring together the channel checked on the screen and the parameters held in m_values.
    dlg.m_values.m_set.potential[9] = -1.25f;
    dlg.m_values.m_set.sensIndex[9] = 3;
    dlg.m_values.m_set.on[63] = 1;
    dlg.SaveSetAs(dir.File("set"));
    ASSERT_TRUE(boxes.Texts().empty()) << boxes.Texts().front();
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(vnk::ReadFileBytes(dir.File("set.mpl"), bytes));
    // 64 entries of 20 bytes make 1280, and 4 more bytes belong to the file. The damaged copy
    // below relies on the same entry size.
    EXPECT_EQ(bytes.size(), 1284u);

    // The same name again without extension: the file exists, nothing written.
    dlg.SaveSetAs(dir.File("set"));
    dlg.SaveSetAs(dir.File("set.bin"));
    EXPECT_EQ(boxes.Texts(),
              (std::vector<std::string>{"File exists, please select from list directory.",
                                        "File must have a .mpl extension."}));
    EXPECT_FALSE(vnk::FileExists(dir.File("set.bin")));
    boxes.Clear();

    CMultiplexerGroupDlg574 other;
    other.InitDialog();
    // No file of this name exists, yet the message is not the one about opening: the extension is
    // judged before the file is touched.
    other.ReadSetFrom(dir.File("set.txt"));
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"Not a multiplexer file."}));
    EXPECT_EQ(other.m_values.m_anChannels[9], 0);
    // The extension is accepted in capitals, so this attempt gets as far as opening the file. It
    // fails there only where file names are case-sensitive.
    other.ReadSetFrom(dir.File("SET.MPL")); // a name that is not there
    EXPECT_EQ(boxes.Texts().back(), "Can not open file for read.");
    boxes.Clear();

    other.ReadSetFrom(dir.File("set.mpl"));
    EXPECT_TRUE(boxes.Texts().empty());
    EXPECT_EQ(other.ItemValue(IDC_MUX_FIRST_CHANNEL + 9), 1);
    EXPECT_EQ(other.ItemValue(IDC_MUXG_FIRST_GROUP + 1), 1); // channel 10 is in group 2
    EXPECT_EQ(other.ItemValue(IDC_MUXG_FIRST_GROUP), 0);
    EXPECT_EQ(other.ItemValue(IDC_MUXG_GROUP_PARAM), 1);
    EXPECT_EQ(other.m_values.m_set.potential[9], -1.25f);
    EXPECT_EQ(other.m_values.m_set.sensIndex[9], 3);
    EXPECT_EQ(other.m_values.m_set.on[63], 1);

    // A damaged set (an index past the list) is refused and the dialog keeps its values.
    vnk::StoreU32(&bytes[20 * 9 + 12], 9);
    ASSERT_TRUE(vnk::WriteFileBytes(dir.File("bad.mpl"), bytes));
    other.ReadSetFrom(dir.File("bad.mpl"));
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"Not a multiplexer file."}));
    EXPECT_EQ(other.m_values.m_set.sensIndex[9], 3);
}

} // namespace
