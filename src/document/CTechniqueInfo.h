#pragma once
// The technique registry: id with its polarographic and stripping flags to the short code and
// full name, and a typed code back to the id and flags. A small value object: create it, fill
// it, look up, read the results, drop it.
#include "document/TechniqueId.h"

#include <cstdint>
#include <string>

class CTechniqueInfo {
public:
    CTechniqueInfo() = default;

    // From m_nTechnique, m_bPolarographic and m_bStripping to m_strCode (upper case) and
    // m_strName. An id outside 0..43 leaves both strings as they were.
    void LookupById();
    // From m_strCode (any case) to m_nTechnique and the two flags. Clears both flags first;
    // returns 1 for an accepted code, else 0 with m_nTechnique unchanged. Never writes
    // m_strName or m_strCode.
    int LookupByCode();

    int32_t m_bPolarographic = 0;
    int32_t m_bStripping = 0;
    int32_t m_nTechnique = 0;
    std::string m_strCode;
    std::string m_strName;
};

// The code and name of a technique and its form into code and name; an id outside 0..43
// leaves both as they were.
void LookupTechnique(int32_t technique, int32_t polarographic, int32_t stripping, std::string& code,
                     std::string& name);

// One form of a technique: its code and the string-table id of its name.
struct STechniqueForm {
    const char* pszCode; // nullptr: the technique has no such form
    int nNameId;
};
// One row of the registry.
struct STechniqueEntry {
    TechniqueId id;
    const char* pszEnumerator;
    STechniqueForm plain;
    STechniqueForm polarographic;
    STechniqueForm stripping;
};
// The registry row of an id in 0..43, else nullptr.
const STechniqueEntry* TechniqueEntry(int32_t nTechnique);
// A technique name from the string table (ids 34000 to 34058); "" for another id.
std::string TechniqueNameString(int nStringId);
