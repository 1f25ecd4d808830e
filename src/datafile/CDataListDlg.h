#pragma once
// One listing of one data set as lines of text: the header ("Memo"), the parameters, the
// results and the numeric data, laid out by the text file format settings. The same lines go
// to the screen listing (shown by the "Data List" dialog) or into a text file whose lines end
// in CR LF. The object is filled once from a data file object (the present data travel in
// one too), used for one listing, and dropped.
//
//   CDataListDlg list;
//   list.Fill(file, STextFormat::Current());
//   list.m_strFileName = "run1.txt";
//   list.WriteTextFile();
#include "datafile/TextFormat.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CDataFile;

class CDataListDlg {
public:
    using LineSink = std::function<void(const std::string&)>;

    CDataListDlg() = default;
    CDataListDlg(const CDataListDlg&) = delete;
    CDataListDlg& operator=(const CDataListDlg&) = delete;

    // Takes the data set (parameters by reference: the file object must outlive the listing;
    // points and images copied) and the settings.
    void Fill(const CDataFile& file, const STextFormat& format);

    // Every enabled section, in order, line by line into the sink.
    void Write(const LineSink& sink);
    // The screen listing: every line followed by CR LF (m_bToScreen is set first).
    std::string BuildListing();
    // Writes m_strFileName anew; "Can not open file for write" and 0 when it cannot be
    // created.
    int WriteTextFile();

    // ---- number texts (shared with the plot labels) ----
    static std::string FormatValue(float v);
    static std::string FormatFixed(float v, int decimals);
    static std::string FormatExp(float v, int decimals);
    static std::string GetSeparator(int code);
    std::string BuildColumnTitles() const;

    // ---- settings and the creator's values ----
    int32_t m_bToScreen = 0;
    STextFormat m_fmt;
    int32_t m_bShowRefElectrode = 0;
    int32_t m_bCathodicPositive = 1;
    int32_t m_bReportPeakPotential = 1, m_bReportHalfPeak = 0, m_bReportPeakCurrent = 1,
            m_bReportPeakArea = 1;
    int32_t m_nPeakShape = 0, m_nPeakDataSet = 1;
    float m_afPeakParam[3] = {0.5f, 100, 1e-9f};
    std::string m_strDataTitle, m_strFileName, m_strRefElectrode;

    // ---- the data set's flags and counts under the listing's names ----
    int32_t m_nTechnique = 0, m_nDataPoints = 0, m_nStepPoints = 0, m_nExtraPoints = 0;
    int32_t m_nFirstPoint = 0, m_nLastPoint = 0, m_nPoints2 = 0, m_nPoints3 = 0;
    int32_t m_bE1On = 1, m_bSecondChannel = 0, m_bAuxRecording = 0, m_bQcm = 0, m_bHasY2 = 0;
    int32_t m_bDpaAllCurrents = 0, m_bDdpaAllCurrents = 0, m_bHoldCurrents = 0;
    int32_t m_nAcvMode = 0, m_nProbeMode = 0, m_nProbeStepMode = 0, m_nOcpMode = 0;
    int32_t m_nScanDirection = 0, m_nLongDirection = 0, m_bFromFit = 0, m_bProcFourier = 0;
    int32_t m_bFtMagnitudeOnly = 0;
    int32_t m_anSegmentEnd[12] = {};

    // Lines written so far (for a test of a section on its own).
    const CDataFile* Data() const { return m_pData; }

private:
    friend struct SListingWriter;
    const CDataFile* m_pData = nullptr;
    std::vector<float> m_X, m_Y, m_Y2, m_Image, m_Image2;
};
