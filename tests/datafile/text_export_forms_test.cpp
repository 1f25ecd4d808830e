// The special forms of the text export, each against the numbers its layout rules give by
// hand: the block tables of Fourier-transform a.c. voltammetry, the probe image as a point
// listing (with the scanning-probe header) and as a spreadsheet matrix, and the three-column
// layout of impedance data.
#include "TextFixtures.h"

#include "technique/TechniqueId.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Lines(CDataListDlg& list, bool toFile)
{
    std::vector<std::string> lines;
    list.m_bToScreen = toFile ? 0 : 1;
    list.Write([&](const std::string& l) { lines.push_back(l); });
    return lines;
}

std::vector<std::string> Split(const std::string& line, char sep)
{
    std::vector<std::string> cells;
    size_t from = 0;
    while (true) {
        const size_t at = line.find(sep, from);
        std::string c = line.substr(from, at == std::string::npos ? std::string::npos : at - from);
        c.erase(0, c.find_first_not_of(' '));
        c.erase(c.find_last_not_of(' ') + 1);
        cells.push_back(c);
        if (at == std::string::npos) return cells;
        from = at + 1;
    }
}

void ExpectNumbers(const std::string& line, const std::vector<double>& want, char sep = ',')
{
    SCOPED_TRACE(line);
    const std::vector<std::string> cells = Split(line, sep);
    ASSERT_EQ(cells.size(), want.size());
    for (size_t k = 0; k < want.size(); ++k)
        EXPECT_NEAR(std::atof(cells[k].c_str()), want[k], 1e-3 * std::fabs(want[k]) + 1e-12)
            << "cell " << k;
}

// The lines after a heading line and its empty line, up to the next empty line.
std::vector<std::string> TableAfter(const std::vector<std::string>& lines, const std::string& head)
{
    auto at = std::find(lines.begin(), lines.end(), head);
    if (at == lines.end() || at + 1 == lines.end() || !at[1].empty()) return {};
    std::vector<std::string> rows;
    for (auto it = at + 2; it != lines.end() && !it->empty(); ++it) rows.push_back(*it);
    return rows;
}

} // namespace

TEST(ListingFtacv, BlockTablesOfTheSinePeriodsWithTheReverseScanNegative)
{
    // 8 periods of Q = 12 points, two segments: period u sits at E = 0.1 u V, its current a
    // sine of amplitude a_u about a level b_u. The period's mean is its level, so its absolute
    // value is a_u times the mean |sin| of the 12 samples, and its DC value the level.
    const int Q = 12, P = 8, n = Q * P, R = 64;
    const double pi = 3.14159265358979;
    CDataFile f(vnk::test::kTextDataLength);
    f.m_nTechnique = TECH_FTACV;
    f.m_nPoints = f.m_nLastPoint = n;
    f.m_fRunTime = float(Q);
    f.m_fTotalPoints = float(R);
    f.m_fSegments = 2;
    double meanAbs = 0; // mean |sin| over the 12 samples of one period
    for (int k = 0; k < Q; ++k) meanAbs += std::fabs(std::sin(2 * pi * k / Q)) / Q;
    std::vector<double> amp(P), level(P);
    for (int u = 0; u < P; ++u) {
        amp[u] = 1e-6 * (u + 1);
        level[u] = 2e-6 - 0.5e-6 * u;
        for (int k = 0; k < Q; ++k) {
            f.m_pfX[u * Q + k] = 0.1f * float(u);
            f.m_pfY[u * Q + k] = float(level[u] + amp[u] * std::sin(2 * pi * k / Q));
        }
    }
    STextFormat fmt;
    fmt.bMemo = fmt.bParameters = fmt.bResults = 0;
    CDataListDlg list;
    list.Fill(f, fmt);
    const std::vector<std::string> lines = Lines(list, true);

    const auto absolute = TableAfter(lines, "Absolute ACV data: E/V, i/A");
    const auto dc = TableAfter(lines, "DC Voltammetry data: E/V, i/A");
    ASSERT_EQ(absolute.size(), size_t(P));
    ASSERT_EQ(dc.size(), size_t(P));
    for (int u = 0; u < P; ++u) {
        SCOPED_TRACE(u);
        // Blocks past the middle (u > P / 2 = 4) are the reverse scan: negated.
        const double sign = u > P / 2 ? -1 : 1;
        ExpectNumbers(absolute[size_t(u)], {0.1 * u, sign * amp[u] * meanAbs});
        ExpectNumbers(dc[size_t(u)], {0.1 * u, level[u]});
    }

    // The harmonic tables: blocks of Q / h points (12, 6, 4, 3, 2, 2), so n / (Q / h) rows,
    // each row's potential the block's mean potential and its value a magnitude with the
    // reverse scan's sign.
    const char* heads[] = {"First", "Second", "Third", "Fourth", "Fifth", "Sixth"};
    for (int h = 1; h <= 6; ++h) {
        SCOPED_TRACE(heads[h - 1]);
        const auto rows =
            TableAfter(lines, std::string(heads[h - 1]) + " harmonic ACV data: E/V, i/A");
        const int len = Q / h, blocks = n / len;
        ASSERT_EQ(rows.size(), size_t(blocks));
        for (int u = 0; u < blocks; ++u) {
            const std::vector<std::string> cells = Split(rows[size_t(u)], ',');
            ASSERT_EQ(cells.size(), 2u) << rows[size_t(u)];
            EXPECT_NEAR(std::atof(cells[0].c_str()), 0.1 * (u * len / Q), 1e-4) << u;
            const double v = std::atof(cells[1].c_str());
            if (u > blocks / 2) EXPECT_LE(v, 0) << u;
            else EXPECT_GE(v, 0) << u;
        }
    }
}

namespace {

// An SECM image of 10 x 4 pixels, 10 um apart, X the long direction: the first image
// holds 1e-9 (c + 1) + 1e-10 r, the second its negative.
void FillSecmImage(CDataFile& f, int probeMode, bool secondChannel)
{
    f.m_nTechnique = TECH_SECM;
    f.m_fIncrDist = 10;
    f.m_fXDist = 100;
    f.m_fYDist = -60; // more rows than were acquired: the acquired ones are written
    f.m_nPoints3 = 4;
    f.m_bXLongDirection = 0;
    f.m_nProbeMode = probeMode;
    f.m_bDualChannel = secondChannel ? 1 : 0;
    f.m_nPoints = f.m_nLastPoint = 10;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 10; ++c) {
            f.m_pfImage[r * 512 + c] = float(1e-9 * (c + 1) + 1e-10 * r);
            f.m_pfImage2[r * 512 + c] = -f.m_pfImage[r * 512 + c];
        }
}

double Pixel(int r, int c) { return 1e-9 * (c + 1) + 1e-10 * r; }

} // namespace

TEST(ListingImage, SpreadsheetMatrixRunsAlongXWithTabsAlongY)
{
    for (const bool second : {false, true}) {
        SCOPED_TRACE(second);
        CDataFile f(vnk::test::kTextDataLength);
        FillSecmImage(f, 0, second);
        STextFormat fmt;
        fmt.bExcel3DFormat = 1;
        fmt.bNanoscopeHeader = 1; // the matrix alone even so
        CDataListDlg list;
        list.Fill(f, fmt);
        const std::vector<std::string> lines = Lines(list, true);
        // The first line: a tab, then the four row positions.
        auto head = std::find_if(lines.begin(), lines.end(),
                                 [](const std::string& l) { return !l.empty() && l[0] == '\t'; });
        ASSERT_NE(head, lines.end());
        ExpectNumbers(head->substr(1), {0, 10, 20, 30}, '\t');
        EXPECT_EQ(std::find(lines.begin(), lines.end(), "Data_File"), lines.end());
        const auto block = [&](std::vector<std::string>::const_iterator at, double sign) {
            for (int c = 0; c < 10; ++c) {
                SCOPED_TRACE(c);
                ASSERT_LT(at + 1 + c, lines.end());
                ExpectNumbers(at[1 + c],
                              {10.0 * c, sign * Pixel(0, c), sign * Pixel(1, c), sign * Pixel(2, c),
                               sign * Pixel(3, c)},
                              '\t');
            }
        };
        block(head, 1);
        const auto after = head + 11;
        if (!second) {
            EXPECT_EQ(after, lines.end()) << "the matrix ends the text";
            continue;
        }
        ASSERT_GE(lines.end() - after, 3 + 11);
        EXPECT_EQ(after[0], "");
        EXPECT_EQ(after[1], "Channel 2:");
        EXPECT_EQ(after[2], "");
        EXPECT_EQ(after[3], head[0]);
        block(after + 3, -1);
        EXPECT_EQ(after + 14, lines.end());
    }
}

TEST(ListingImage, PointListingWithTheProbeHeaderRowByRowEverySecondPixel)
{
    CDataFile f(vnk::test::kTextDataLength);
    FillSecmImage(f, 3, false); // impedance mode: Z' and Z''
    f.m_pfImage[0] = 3, f.m_pfImage2[0] = -4;
    STextFormat fmt;
    fmt.bNanoscopeHeader = 1;
    fmt.nPointInterval = 2;
    CDataListDlg list;
    list.Fill(f, fmt);
    const std::vector<std::string> lines = Lines(list, true);
    auto at = std::find(lines.begin(), lines.end(), "Data_File");
    ASSERT_NE(at, lines.end());
    ASSERT_GE(lines.end() - at, 20 + 1 + 10);
    EXPECT_EQ(at[5], "number_of_samples =     200");
    EXPECT_EQ(at[13], "time =  Thu Jan 28 10:05:00 1992");
    EXPECT_EQ(at[19], " ");
    EXPECT_EQ(Split(at[20], ','), (std::vector<std::string>{"X/um", "Y/um", "Z'/ohm", "Z\"/ohm",
                                                            "Z/ohm", "Phase/deg"}));
    // Rows 0 and 2, columns 0, 2, ..., 8: ten lines, X running fastest.
    const double pi = 3.1415927;
    ExpectNumbers(at[21], {0, 0, 3, -4, 5, std::atan2(-4.0, 3.0) * 180 / pi});
    int k = 22;
    for (int r = 0; r < 4; r += 2)
        for (int c = (r == 0 ? 2 : 0); c < 10; c += 2, ++k) {
            SCOPED_TRACE(std::to_string(r) + "," + std::to_string(c));
            const double z = Pixel(r, c);
            ExpectNumbers(at[k], {10.0 * c, 10.0 * r, z, -z, z * std::sqrt(2.0), -45});
        }
    EXPECT_EQ(at + k, lines.end());
}

TEST(ListingImpedance, ThreeColumnsInAFileWithoutTheLeadBlockAndBelowTheFit)
{
    // Two frequencies with Z' = 3, 6 and Z'' = -4, -8 ohm; fitted values half of them.
    CDataFile f(vnk::test::kTextDataLength);
    f.m_nTechnique = TECH_IMP;
    f.m_strTechName = "A.C. Impedance";
    f.m_bSourceFit = 1;
    const int n = 2;
    f.m_nPoints = f.m_nLastPoint = n;
    const double zr[n] = {3, 6}, zi[n] = {-4, -8}, freq[n] = {1000, 10};
    for (int i = 0; i < n; ++i) {
        f.m_pfX[i] = float(freq[i]);
        f.m_pfY[i] = float(zr[i]);
        f.m_pfY[n + i] = float(zi[i]);
        f.m_pfX[2 * n + i] = float(freq[i]);
        f.m_pfY[2 * n + i] = float(zr[i] / 2);
        f.m_pfY[3 * n + i] = float(zi[i] / 2);
    }
    const double pi = 3.1415927;
    for (const bool three : {true, false}) {
        SCOPED_TRACE(three);
        STextFormat fmt; // every section on
        fmt.b3ColumnImpedance = three ? 1 : 0;
        CDataListDlg list;
        list.Fill(f, fmt);
        const std::vector<std::string> lines = Lines(list, true);
        auto row = [&](double x, double re, double im) {
            std::vector<double> v{x, re, im};
            if (!three) v.insert(v.end(), {std::hypot(re, im), std::atan2(im, re) * 180 / pi});
            return v;
        };
        if (three) {
            // Nothing but the points and the fitting data.
            ASSERT_EQ(lines.size(), size_t(n + 1 + n)) << testing::PrintToString(lines);
            for (int i = 0; i < n; ++i) ExpectNumbers(lines[size_t(i)], row(freq[i], zr[i], zi[i]));
        }
        auto fit = std::find(lines.begin(), lines.end(), "Fitting data: ");
        ASSERT_NE(fit, lines.end());
        ASSERT_EQ(lines.end() - fit, 1 + n);
        for (int i = 0; i < n; ++i) ExpectNumbers(fit[1 + i], row(freq[i], zr[i] / 2, zi[i] / 2));
        if (!three) {
            EXPECT_NE(std::find(lines.begin(), lines.end(), "A.C. Impedance"), lines.end());
        }
    }
    // On screen the title line stays above the three-column points.
    STextFormat fmt;
    fmt.b3ColumnImpedance = 1;
    CDataListDlg list;
    list.Fill(f, fmt);
    const std::vector<std::string> shown = Lines(list, false);
    auto first = std::find_if(shown.begin(), shown.end(),
                              [](const std::string& l) { return std::atof(l.c_str()) == 1000; });
    ASSERT_NE(first, shown.end()) << testing::PrintToString(shown);
    ASSERT_GE(first - shown.begin(), 2);
    EXPECT_EQ(first[-1], "");
    EXPECT_EQ(Split(first[-2], ',').size(), 3u) << first[-2];
    EXPECT_EQ(std::atof(first[-2].c_str()), 0) << "a title, not a number";
    ExpectNumbers(first[0], {1000, 3, -4});
    ExpectNumbers(first[1], {10, 6, -8});
}
