#pragma once
// The macro language's keywords, each declared once: its name, how the checker tests its
// value, how the interpreter takes the value and which document members it writes, the
// action that follows, and a line of help. The checker (CMacro) and the document's
// interpreter both read this table, so they cannot disagree about a keyword.
//
// Targets and sets name document members as the document spells them ("m_fHighE",
// "m_afStepE[1]", "g_bRdeDuringRun"); the document resolves the names.
//   targets: members that take the line's value, separated by blanks
//   sets:    members set to constants, "m_bE2On=1 m_abElectrodeOn[1]=1"
#include <cstddef>
#include <cstdint>
#include <string>

enum class EMacroCheck : uint8_t {
    Any,       // passes whatever the value
    Range,     // the number within fLow..fHigh (both allowed), else message 1
    Words,     // one of pszWords (case ignored), else message nWordError
    Folder,    // the folder of the file names that follow
    File,      // a file name that must not exist yet (unless overridden) and can be created
    Technique, // a technique code that the chooser offers, else message 6
    Override,  // file names after it may exist
};

enum class EMacroValue : uint8_t {
    None,  // the targets take nothing
    Float, // v
    Int,   // int v (toward zero)
    Count, // int(v + 0.001)
    Add,   // target + v
    Word,  // the position of the value among pszWords
};

enum class EMacroAction : uint8_t {
    None,
    For,
    Next,
    Note,
    Header,
    ReadInfoAgain,
    Folder,
    Save,
    TextSave,
    File,
    InformBox,
    DebugLine,
    Beep,
    Technique,
    TestMode,
    End,
    Run,
    Delay,
    ForceQuit,
    Sensitivity,
    Sensitivity2,
    AutoSens,
    AuxOn,
    ImpSens,
    FinalAtInit,
    PreviousTime,
    RateAdd,
    RateSquare,
    RateRootAdd,
    Purge,
    Stir,
    MuxChannel,
    MuxChannelOfPass,
    MuxRelay,
    OutputLine,
    StageMove,
    StageGoto,
    StageHome,
    StageReset,
};

struct SMacroKeyword {
    const char* pszName;
    EMacroCheck check;
    float fLow, fHigh;    // Range
    const char* pszWords; // Words and Word values: blank-separated, lower case
    int nWordError;       // check message when no word matches
    EMacroValue value;
    const char* pszTargets; // members that take the value
    const char* pszSets;    // members set to constants
    EMacroAction action;    // what follows the stores
    int nArg;               // the action's argument (sub-code, axis, element)
    const char* pszHelp;
};

// The whole table in its fixed order.
const SMacroKeyword* MacroKeywords(std::size_t* count);
// The entry of a filtered keyword (case ignored), or nullptr.
const SMacroKeyword* FindMacroKeyword(const std::string& keyword);
// Position of word among the entry's words (case ignored), or -1.
int MacroWordIndex(const SMacroKeyword& entry, const std::string& word);
