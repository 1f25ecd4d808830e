#pragma once
// The own command encoder of the two-potential cell panels: each command is one handshake,
// tried once but taking a late answer (a failure leaves the linked flag clear and sends
// nothing), then the code, its
// count word and its parameter words, low byte first. The plain form sends the range
// commands (0, 9, 74) as the code alone and carries the second potential with 36; the
// ranged form sends them with their words and carries the first potential with 36.
#include "link/CSerialLink.h"

#include <cstdint>

class CCellPanelEncoder {
public:
    enum class Form { Plain, Ranged };
    explicit CCellPanelEncoder(Form form);

    void SendCommand(unsigned code);
    // Stores the switch word of command 91, 92, 93 or 94, sends the command, then 3 ms.
    void SetSwitch(unsigned code, int32_t on);
    // Command 74 with the range word, then 3 ms.
    void SetRangeWord(int32_t word);
    static void SleepMs(float ms);

    // The cell held on at one or both potentials: the switch, relay and converter commands
    // up to the point where the cell is on. False (and nothing more sent) when the first
    // command found no instrument.
    bool CellOnPlain(bool e1On, float e1, bool e2On, float e2);
    bool CellOnRanged(bool e1On, float e1, bool e2On, float e2);
    // The ranged form's cell off: command 1, then the range word back to 0. Both forms then
    // clear their switch words without sending them.
    void CellOffRanged();
    void ClearSwitches();

    // Converter words: the plain form 0.1 mV per step around 32768; the ranged form about
    // 0.305 mV per step, capped at 65535, the second potential with the opposite sign.
    static int32_t PlainPotentialWord(float volts);
    static int32_t RangedPotentialWord(float volts, bool opposite);

    CSerialLink m_link;
    int32_t m_bLinked = 0;
    int32_t m_nModel = 0;
    int32_t m_bStirActiveHigh = 0;
    int32_t m_wE1 = 0, m_wE2 = 0;
    int32_t m_wSwitch[4] = {};  // commands 91, 92, 93, 94: 1 while the cell is held on
    int32_t m_wSensitivity = 0; // command 0 (ranged form)
    int32_t m_wAdcRange = 0;    // command 9 (ranged form)
    int32_t m_wRange = 0;       // command 74 (ranged form)

private:
    int32_t& SwitchWord(unsigned code);
    int32_t WordOf(unsigned code);

    Form m_form;
};
