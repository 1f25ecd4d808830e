#pragma once
// The state a command's update handler decides: enabled, and the check mark where it has one.
// Plain values, so the document's enabling rules run without a window.
class CCmdUI {
public:
    explicit CCmdUI(unsigned nID) : m_nID(nID) {}
    void Enable(bool bOn = true)
    {
        m_bEnabled = bOn;
        m_bEnableSet = true;
    }
    void SetCheck(int nCheck = 1) { m_nCheck = nCheck; }

    unsigned m_nID;
    bool m_bEnabled = true;
    bool m_bEnableSet = false; // some handler decided the enabled state
    int m_nCheck = -1;         // -1: the handler left the check mark alone
};
