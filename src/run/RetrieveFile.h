#pragma once
// The retrieve file: what a run leaves behind so its data survive a crash or a closed
// window. A flat sequence of little-endian 4-byte fields: a 169-field header (676 bytes)
// with the identifier 105, the local start date and time and the run's parameters, then
// one record of floats per point in the order of acquisition. The header is described
// once (RetrieveHeaderFields) and both the writer and the reader go through that table.
// Chronopotentiometry with holds at the limits logs each hold reading between the potentials
// as a record of the same width, its time negated (the potentials' times are positive).
//
// The record width depends on the procedure that ran. The header's reserved field 13
// (offset 48) holds it (floats per point) so a reader never has to guess the variant;
// a file whose field 13 is 0 is read by the technique's table. The reserved fields 36 and 37
// (offsets 140 and 144, of the ten every reader passes over) hold the id of the run that wrote
// the file, low word first, as its run-under-way mark names it (0 in an older file).
#include "platform/BinaryFields.h"

#include <cstdint>
#include <string>
#include <vector>

constexpr int32_t g_nRetrieveVersion = 105;
constexpr size_t kRetrieveHeaderBytes = 676;

struct RetrieveHeader {
    int32_t version = g_nRetrieveVersion;
    int32_t date[6] = {};   // year, month 1-12, day, hour, minute, second
    int32_t ints[59] = {};  // fields 8..66 in file order (technique first)
    float floats[102] = {}; // fields 68..169
    int32_t field67 = 0;    // last reserved int of the second reserved block

    int32_t& Technique() { return ints[0]; }
    int32_t& RecordFloats() { return ints[5]; } // field 13
    uint64_t RunId() const
    {
        return uint64_t(uint32_t(ints[28])) | uint64_t(uint32_t(ints[29])) << 32;
    }
    void SetRunId(uint64_t id)
    {
        ints[28] = int32_t(uint32_t(id)); // field 36
        ints[29] = int32_t(uint32_t(id >> 32));
    }
};

// Fields 1..169 in order; the caller fills or reads a RetrieveHeader through it.
vnk::BinaryFields RetrieveHeaderFields(RetrieveHeader& h);

// Floats per point when field 13 is 0: by technique and the option fields, as each run
// procedure writes them (the noise mode is the document's, the header does not carry it).
int DefaultRecordFloats(const RetrieveHeader& h, int32_t nNoiseMode = 0);

// Floats per point that the scanning-probe runs log (technique, scan mode and the second
// current or electrode); 0 for the other techniques.
int ProbeRecordFloats(int32_t technique, int32_t scanMode, bool secondCurrent,
                      bool secondElectrode);

// The widest record any run of the technique writes, whatever its options; field 13 beyond
// it is damage, not a record width (a wider width would read every few points as one).
int WidestRecordFloats(int32_t technique);

// Field 67 (reserved, 0 in a whole file) holds kRetrieveCutMark when a write to the file
// failed during its run: the run went on past the records the file holds.
constexpr size_t kRetrieveCutMarkOffset = 264;
constexpr int32_t kRetrieveCutMark = 1;

// The run's start as its header carries it and as the settings keep it (section "Retrieve",
// key "LastRunStart"): "year month day hour minute second".
std::string RetrieveStartText(const int32_t date[6]);
// The start of the last run of this program that began writing a retrieve file, or tried to;
// empty when none is known (kept in the settings, so that it outlives a crash, or in this
// process when the settings cannot be written). From the settings file `profile` where one is
// named: another folder's, of an earlier start.
std::string LastRetrieveRunStart(const std::string& profile = {});
void SetLastRetrieveRunStart(const int32_t date[6]);

// The floats per point that the header's own options give for the techniques whose width
// they fix (cyclic and linear sweep voltammetry); 0 for the others.
int RecordFloatsOfOptions(const RetrieveHeader& h);

constexpr int32_t kRetrieveSweepStepTechnique = 27;
constexpr int kRetrieveSegments = 12;

struct RetrieveContents {
    RetrieveHeader header;
    int headerFields = 0; // complete header fields in the file (169 for a whole header)
    int recordFloats = 2;
    bool badRecordWidth = false; // field 13 negative, past WidestRecordFloats or against
                                 // the width the header's options give
    int optionsRecordFloats = 0; // RecordFloatsOfOptions of the header
    bool cut = false;            // field 67 holds kRetrieveCutMark
    // Sweep-step data: the twelve segment point counts after the header.
    bool hasSegmentCounts = false;
    int32_t segmentCounts[kRetrieveSegments] = {};
    std::vector<std::vector<float>> records; // complete records only
};

// The parts before the records of a retrieve file in memory: fills everything but the
// records and returns the offset of the first record; 0 when the file ends before its
// identifier or is not version 105. With a header cut short the offset is the file's size.
// A record width out of range sets badRecordWidth and recordFloats 0 (no records).
size_t ReadRetrieveHeader(const std::vector<uint8_t>& bytes, RetrieveContents& out,
                          int32_t nNoiseMode = 0);

// Reads a retrieve file; false when it cannot be read, ends before its identifier, is not
// version 105 or has a record width out of range. A header cut short keeps the fields it has
// (headerFields tells how many) and no records; a trailing incomplete record (a killed run)
// is dropped.
bool ReadRetrieveFile(const std::string& path, RetrieveContents& out, int32_t nNoiseMode = 0);
// The same on a file's bytes in memory.
bool ReadRetrieveBytes(const std::vector<uint8_t>& bytes, RetrieveContents& out,
                       int32_t nNoiseMode = 0);
