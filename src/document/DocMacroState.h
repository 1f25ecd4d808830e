#pragma once
// Document members of the macro interpreter: its loop and test state, the macro folder, and
// the settings that only macro lines write (baseline correction, automatic filters, the
// window of the change abort, the stage speed of the stage lines).
#include <cstdint>
#include <string>

struct CDocMacroState {
    // ---- the interpreter ----
    std::string m_strMacroFolder; // set by "folder"; kept across macros
    int32_t m_bInForLoop = 0;
    int32_t m_bForStarted = 0;      // the line just executed was "for"
    int32_t m_bLoopBack = 0;        // "next" asks to go back to the loop start
    int32_t m_nLoopCount = 0;       // passes still to run
    int32_t m_nLoopIndex = 0;       // 1-based pass number
    int32_t m_bMacroTest = 0;       // "macrotest": no run, save or cell action
    std::string m_strMessageBuffer; // the last "wbox" line
    // ---- settings written by macro lines ----
    float m_afBaselineE[10] = {};
    int32_t m_nBaselineOrder = 0;
    int32_t m_nBaselineAlgorithm = 0;
    int32_t m_bAutoFilter = 0;
    float m_fAbortChangeWindow = 10; // s, the window of the change abort
    float m_fStageSpeed = 200;       // um/s
};
