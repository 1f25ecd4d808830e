#pragma once
// The pairing of the data file object's parameter members with the document's parameter
// fields. The two sides grew their own names (m_bPolarography / m_bPolarographic, the eighteen
// processing flags / m_abProcessed[18], m_bDualChannel / m_bSecondChannel), so the relation is
// written down once, as a table of pairs, and every copy between a CDataFile and a document
// parameter set walks that table: Save (setup set -> file), Load (file -> data set) and
// Retrieve (file members -> setup set).
//
// The table covers the information, integer and float blocks, the step and sweep arrays and
// the info strings. Members outside it (counts of the file object, the model of the program,
// the CV simulation set-up, the circuit, the inserted texts) are moved by the commands.
#include <cstdint>
#include <string>

class CDataFile;
struct CDocParamSets;

enum class ETwinSet { Setup, Data };

// One numeric pair: nCount consecutive values of a file member (from its element given by the
// accessor) and of a document field (from element nDocIndex).
struct SFileTwin {
    void* (*pFileValue)(CDataFile&);
    bool bFloat;             // float values, else int32
    const char* pszDocField; // the document's setup name, "m_abProcessed"
    int nDocIndex;
    int nCount;
};

// One string pair: the setup and data indices among the document's strings (-1: the
// process-wide reference electrode text).
struct SFileStringTwin {
    std::string* (*pFileString)(CDataFile&);
    int nSetupIndex;
    int nDataIndex;
};

const SFileTwin* FileTwins(int* pCount);
const SFileStringTwin* FileStringTwins(int* pCount);

// The document's value of a pair in the given set (nullptr when the field has no such twin).
void* DocTwinValue(CDocParamSets& doc, const SFileTwin& twin, ETwinSet set, int element);

// Every pair from the document's set into the file object, and the process-wide twins
// (reference electrode, rotating electrode during the run).
void CopyDocToFile(CDocParamSets& doc, ETwinSet set, CDataFile& file);
// Every pair from the file object into the document's set, and the process-wide twins.
void CopyFileToDoc(CDataFile& file, CDocParamSets& doc, ETwinSet set);

// A file object set up for one access of the document: direction, identifier, the model code
// of the program and the document layer's technique check and sensitivity snaps.
void PrepareDataFile(CDataFile& file, bool bReading, int32_t nModel);
