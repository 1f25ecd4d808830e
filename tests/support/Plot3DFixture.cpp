/*
 * Fills a CRoDoc with computed data, so the 3D plots can be tested without a run. Nearly every
 * value is written twice, to the working member and to its Data counterpart, so that the two
 * describe the same measurement. The image fillers share one geometry, and the spectrum replaces
 * technique, plot style and curve buffers with its own.
 */
#include "support/Plot3DFixture.h"

#include "document/CRoDoc.h"

#include <cmath>
#include <complex>

namespace vnk::test {

void FillProbeImage(CRoDoc& doc)
{
    doc.m_nTechnique = doc.m_nDataTechnique = 23;
    doc.m_nPlotStyle = doc.m_nDataPlotMode = doc.m_nPlotMode = 1;
    doc.m_fXDist = doc.m_fDataXDist = 200;
    doc.m_fYDist = doc.m_fDataYDist = 100;
    doc.m_fIncrDist = doc.m_fDataIncrDist = 10;
    doc.m_bXLongDirection = doc.m_bDataXLongDirection = 0;
    doc.m_nPoints2 = doc.m_nDataPoints2 = 20;
    doc.m_nPoints3 = doc.m_nDataPoints3 = 10;
    doc.m_nImageQuantity = 0;
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 20; ++c) {
            // The bump peaks at column 10, row 5, with 1e-9 * (1 + 0.5 + 4) = 5.5e-9, and has all
            // but vanished at the corner (0, 0), which holds about 1e-9. Rows lie 512 entries
            // apart although only 20 are used, so row 2, column 3 is entry 1027.
            const double dx = c - 10.0, dy = r - 5.0;
            const double v = 1e-9 * (1 + 0.05 * c + 4 * std::exp(-(dx * dx + dy * dy) / 8));
            doc.m_pfDataImage[r * 512 + c] = doc.m_pfImage[r * 512 + c] = float(v);
        }
    doc.m_nPoints = doc.m_nDataPoints = 20;
    doc.m_nFirstPoint = doc.m_nDataFirstPoint = 0;
    doc.m_nLastPoint = doc.m_nDataLastPoint = 20;
    doc.m_strHeader = doc.m_strDataHeader = "Probe image";
}

void FillFlatTiltedImage(CRoDoc& doc)
{
    // Supplies the grid, distances and header; only the pixel values are replaced below.
    FillProbeImage(doc);
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 20; ++c) {
            // c + r runs from 0 to 19 + 9 = 28, so the fraction covers exactly 0 to 1.
            const float v = float(-9.8e-10 - 6.5e-11 * (c + r) / 28.0);
            doc.m_pfDataImage[r * 512 + c] = doc.m_pfImage[r * 512 + c] = v;
        }
}

void FillImpedanceSpectrum(CRoDoc& doc)
{
    doc.m_nTechnique = doc.m_nDataTechnique = 14;
    doc.m_nPlotStyle = doc.m_nDataPlotMode = doc.m_nPlotMode = 4;
    doc.m_iVtkZplotType = 0;
    const int n = 36;
    const double rs = 100, rct = 1000, cdl = 1e-6;
    for (int i = 0; i < n; ++i) {
        // Falls from 1e5 Hz at i = 0 to 0.1 Hz at i = 35 in equal logarithmic steps, matching the
        // limits set below.
        const double f = std::pow(10.0, 5 - i * 6.0 / (n - 1));
        const std::complex<double> z =
            rs + rct / (1.0 + std::complex<double>(0, 2 * M_PI * f * rct * cdl));
        doc.m_pfX[i] = doc.m_pfDataX[i] = float(f);
        doc.m_pfY[i] = doc.m_pfDataY[i] = float(z.real());
        // The imaginary parts follow the n real ones in the same buffer, with their negative sign
        // kept: 36 points take 72 Y entries.
        doc.m_pfY[n + i] = doc.m_pfDataY[n + i] = float(z.imag());
    }
    doc.m_nPoints = doc.m_nDataPoints = n;
    doc.m_nFirstPoint = doc.m_nDataFirstPoint = 0;
    doc.m_nLastPoint = doc.m_nDataLastPoint = n;
    doc.m_fDataHighFreq = 1e5f;
    doc.m_fDataLowFreq = 0.1f;
    doc.m_strHeader = doc.m_strDataHeader = "Randles cell";
}

bool SaveDataFile(CRoDoc& doc, const std::string& path)
{
    // Both are put back whether or not the save succeeds, so the document does not take the new
    // file for its own.
    const int32_t saved = doc.m_bDataSaved;
    const std::string written = doc.m_strFileWritten;
    const bool ok = doc.OnSaveDocument(path);
    doc.m_bDataSaved = saved;
    doc.m_strFileWritten = written;
    return ok;
}

} // namespace vnk::test
