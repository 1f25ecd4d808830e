#pragma once
// Calibration curve and standard addition: the rows a user types (concentration and peak
// height), their least-squares lines, and the ".cal" / ".sa" settings files.
//
// Both files: int32 identifier (100 ".cal", 101 ".sa"), int32 version 1, three groups of
// five reserved int32, ten rows of float32 concentration and peak height, six strings (X axis
// title, X axis unit, Y axis title, Y axis unit, header, note) and five reserved strings that
// repeat the note; a string is an int32 length 0..255 followed by its bytes.
#include <cstdint>
#include <string>
#include <vector>

enum class ERowsKind {
    Calibration, // standards 1..6 in rows 1..6, the unknown in row 10
    StdAddition, // the unknown (concentration 0) in row 1, additions 1..4 in rows 2..5
};

// What the two dialogs show and keep between uses.
struct SRowsValues {
    float m_afConc[6] = {};
    float m_afPeak[6] = {};
    float m_fUnknownPeak = 0, m_fUnknownConc = 0;
    float m_fSlope = 0, m_fIntercept = 0, m_fCorrelation = 0;
    std::string m_strXTitle, m_strXUnit, m_strYTitle, m_strYUnit, m_strHeader, m_strNote;
    int32_t m_bPlot = 0; // closed with "&Plot"
};

struct SRows {
    float conc[10] = {};
    float peak[10] = {};
    int count = 0; // rows the fit uses, from the first
};

int RowsFileId(ERowsKind kind);
const char* RowsFileExtension(ERowsKind kind); // "cal", "sa"
int EditedRows(ERowsKind kind);                // 6 standards, 4 additions

// The rows of the dialog values and how many of them count: row 1 always, then each next
// row until the first whose concentration and peak height are both 0.
SRows CollectRows(ERowsKind kind, const SRowsValues& v);

// Fits the counted rows into v's slope, intercept, correlation and unknown concentration.
// Calibration: least squares over the rows (0 on success; the unknown is 0 when its peak is
// 0 or the slope not positive; rows with one concentration give slope 0). Standard
// addition: the line held through the unknown's point; 5 when the slope is not positive
// (the unknown concentration then 0), else 0.
int FitRows(ERowsKind kind, const SRows& rows, SRowsValues& v);

// The file of the values (the rows as CollectRows gives them, the unknown's concentration
// as last fitted in its row).
std::vector<uint8_t> EncodeRowsFile(ERowsKind kind, const SRowsValues& v);
// Reads a file into v: true when it is one of this kind; a file of another identifier, a
// short one or one with a string length outside 0..255 leaves v as it was.
bool DecodeRowsFile(ERowsKind kind, const std::vector<uint8_t>& bytes, SRowsValues& v);
