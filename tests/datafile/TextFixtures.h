#pragma once
// Small data sets of the text listing and import tests, and the listing of one as text.
#include "datafile/CDataFile.h"
#include "datafile/CDataListDlg.h"

#include <cmath>
#include <string>
#include <vector>

namespace vnk::test {

constexpr int32_t kTextDataLength = 4096;

// A two-segment cyclic voltammogram from 0.2 V down to -0.2 V and back, 0.01 V a point, with
// a reduction peak near -0.05 V and an oxidation peak near 0.0 V.
inline void FillCv(CDataFile& f)
{
    f.m_nTechnique = 0;
    f.m_strTechCode = "CV";
    f.m_strTechName = "Cyclic Voltammetry";
    f.m_nYear = 2021, f.m_nMonth = 3, f.m_nDay = 9, f.m_nHour = 14, f.m_nMinute = 7,
    f.m_nSecond = 2;
    f.m_bSourceExperiment = 1;
    f.m_nDataModel = 620;
    f.m_nModelExt = 3;
    f.m_bSmoothed = 1;
    f.m_strHeader = "ferrocene";
    f.m_strNote = "1 mM";
    f.m_fInitE = 0.2f, f.m_fHighE = 0.2f, f.m_fLowE = -0.2f, f.m_fFinalE = 0.2f;
    f.m_fInitPN = 0;
    f.m_fScanRate = 0.1f;
    f.m_fSegments = 2;
    f.m_fSampleInterval = 0.01f;
    f.m_fQuietTime = 2;
    f.m_fSensitivity = 1e-5f;
    f.m_nSensitivityIndex = 4;
    const int n = 80;
    f.m_nPoints = n;
    f.m_nLastPoint = n;
    for (int i = 0; i < n; ++i) {
        const bool down = i < 40;
        const double e = down ? 0.2 - 0.01 * i : -0.2 + 0.01 * (i - 40);
        const double peak = down ? 2e-5 * std::exp(-std::pow((e + 0.05) / 0.03, 2))
                                 : -1.8e-5 * std::exp(-std::pow((e - 0.0) / 0.03, 2));
        f.m_pfX[i] = float(e);
        f.m_pfY[i] = float(peak + (down ? 1e-6 : -1e-6));
    }
}

// The listing lines as they go to a file, each ended by CR LF.
inline std::string ListingBytes(CDataListDlg& list)
{
    std::string text;
    list.m_bToScreen = 0;
    list.Write([&](const std::string& line) { text += line + "\r\n"; });
    return text;
}

inline std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

} // namespace vnk::test
