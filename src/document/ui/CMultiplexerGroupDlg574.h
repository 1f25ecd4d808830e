#pragma once
// Dialog 574 "Multiplexer" in groups: the 64 channels as eight groups of eight electrodes,
// each group checked at once and given its electrodes' parameters, the whole set saved to and
// read from a ".mpl" file; "&Set" connects one group at once.
#include "document/MuxSetFile.h"
#include "document/ui/MultiplexerControls.h"
#include "link/CSerialLink.h"
#include "platform/ui/CTableDialog.h"

#include <string>

struct SMuxGroupValues {
    int32_t m_anChannels[64] = {};
    int32_t m_nPromptMode = 0;
    std::string m_strBaseFileName;
    std::string m_strDataFolder;
    int32_t m_nModel = 0;
    int32_t m_nGroup = 1;      // immediate group, 1..8
    int32_t m_abGroup[8] = {}; // group check boxes
    SMuxSet m_set;             // the electrodes' parameters ("selected" follows m_anChannels)
    int32_t m_bRun = 0;
};

class CMultiplexerGroupDlg574 : public vnk::ui::CTableDialog {
public:
    explicit CMultiplexerGroupDlg574(QWidget* parent = nullptr);

    SMuxGroupValues m_values;
    CSerialLink m_link;
    int32_t m_bLinked = 0;
    int32_t m_nReply = 0;

    // The file-dialog halves of "&Save" and "&Read": the chosen path.
    void SaveSetAs(std::string path);
    void ReadSetFrom(const std::string& path);
    void OnSetGroup();
    void OnGroupParam(int group); // 0..7

protected:
    void OnInitDialog() override;
    void OnControlChanged(int id) override;

private:
    void CheckGroupsWithChannels();
};

enum : int {
    IDC_MUXG_READ = 380,
    IDC_MUXG_SAVE = 381,
    IDC_MUXG_FIRST_GROUP = 1348, // group g (1..8) is 1347 + g
    IDC_MUXG_GROUP_PARAM = 1363,
};

// "Group g Param" button (g 1..8).
int MuxGroupParamId(int g);
