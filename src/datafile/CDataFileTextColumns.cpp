// Text import of plain columns: a file of potential and current pairs as spreadsheets and
// other programs write them, comma, tab, semicolon or blank separated, with or without one
// heading line. The points become a cyclic voltammogram whose limits, start and segments are
// those of the potentials read.
#include "datafile/CDataFile.h"
#include "datafile/TextImportHelpers.h"
#include "technique/TechniqueId.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <vector>

using namespace textimport;

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The numbers of a row: fields split at commas, semicolons, tabs and blanks, each wholly a
// number. False when a field is not a number or the row holds fewer than two.
bool ColumnRow(const std::string& line, double& e, double& i)
{
    std::vector<double> v;
    size_t p = 0;
    while (p < line.size()) {
        while (p < line.size() && IsBlank(line[p])) ++p;
        if (p >= line.size()) break;
        size_t end = p;
        while (end < line.size() && line[end] != ',' && line[end] != ';' && !IsBlank(line[end]))
            ++end;
        const char* b = line.data() + p;
        const char* f = line.data() + end;
        if (b < f && *b == '+') ++b;
        double x = 0;
        const auto r = std::from_chars(b, f, x, std::chars_format::general);
        if (b == f || r.ec != std::errc() || r.ptr != f || !std::isfinite(x)) return false;
        v.push_back(x);
        p = end;
        while (p < line.size() && IsBlank(line[p])) ++p;
        if (p < line.size() && (line[p] == ',' || line[p] == ';')) ++p;
    }
    if (v.size() < 2) return false;
    e = v[0];
    i = v[1];
    return true;
}

bool Empty(const std::string& line)
{
    return std::all_of(line.begin(), line.end(), [](char c) { return IsBlank(c); });
}

} // namespace

bool CDataFile::ParseColumnText()
{
    // Line 1 (already read) is a heading or the first row; every later line that is not
    // empty must be a row.
    const long capacity = m_nDataLength / 3;
    std::vector<double> e, i;
    auto take = [&] {
        double x = 0, y = 0;
        if (!ColumnRow(m_strLine, x, y)) return false;
        if (long(e.size()) < capacity) {
            e.push_back(x);
            i.push_back(y);
        } else {
            ++m_nRowsLeftOut;
        }
        return true;
    };
    if (Empty(m_strLine)) return false;
    take();
    bool more = true;
    while (more) {
        more = ReadLine();
        if (m_bOverlongLine) return false;
        if (!Empty(m_strLine) && !take()) {
            m_nBadColumnLine = m_nTextLine;
            m_strBadColumnLine = m_strLine;
            m_bRowsBeforeBadLine = !e.empty();
            return false;
        }
    }
    if (e.empty()) return false;

    StoreTextTechnique(TECH_CV, 0, 0);
    const size_t n = e.size();
    for (size_t k = 0; k < n; ++k) {
        m_pfX[k] = ToFloat(e[k]);
        m_pfY[k] = ToFloat(i[k]);
    }
    m_nPoints = int32_t(n);
    m_fInitE = m_pfX[0];
    m_fFinalE = m_pfX[n - 1];
    m_fHighE = *std::max_element(m_pfX, m_pfX + n);
    m_fLowE = *std::min_element(m_pfX, m_pfX + n);
    // Segments: the runs of one scan direction; the first step that moves gives the start.
    // The interval is the potential travelled over the steps taken: one step of floats 1 uV
    // apart may be 1.013 uV, a thousand of them are 1 mV.
    int segments = 1, direction = 0;
    double travelled = 0;
    for (size_t k = 1; k < n; ++k) {
        const int d = m_pfX[k] > m_pfX[k - 1] ? 1 : m_pfX[k] < m_pfX[k - 1] ? -1 : 0;
        if (!d) continue;
        travelled += std::abs(double(m_pfX[k]) - m_pfX[k - 1]);
        if (!direction) m_fInitPN = d > 0 ? 1.f : 0.f;
        else if (d != direction) ++segments;
        direction = d;
    }
    m_fSegments = float(segments);
    if (n >= 2) m_fSampleInterval = ToFloat(travelled / double(n - 1));
    FinishTextImport(false, -1, false);
    return true;
}
