// The captions beside the 3D plots: the date line, the probe-image and impedance parameter
// lines chosen by the data's settings.
#include "document/CRoDoc.h"
#include "document/Doc3DCaptions.h"
#include "support/FreshSettings.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

TEST(Captions3D, DateLineNamesTheMonthOrSaysItIsUnknown)
{
    const int32_t march[6] = {2026, 3, 5, 9, 4, 7};
    EXPECT_EQ(plot3d::DateLine(march), "Mar. 5, 2026   09:04:07");
    const int32_t none[6] = {2026, 0, 12, 23, 59, 0};
    EXPECT_EQ(plot3d::DateLine(none), "month? 12, 2026   23:59:00");
    // A data set that carries no date (all six fields 0, as files of older versions leave
    // it) has an empty date line, as beside the 2D plot, not "month? 0, 0   00:00:00".
    const int32_t unset[6] = {};
    EXPECT_EQ(plot3d::DateLine(unset), "");
}

TEST(Captions3D, CommentsListTheDataParameters)
{
    vnk::test::TempFolder folder;
    vnk::test::FreshSettings();
    CRoDoc doc;
    doc.m_strTechName = "SECM";
    doc.m_strDataTitle = "scan.bin";
    doc.m_bAutoSens = 1;
    doc.m_fDataXDist = 200;
    doc.m_bXLongDirection = 1;
    doc.m_nProbeMode = 3;
    doc.m_fDataFrequency = 1000;
    const std::string image = plot3d::ImageComment(doc);
    EXPECT_NE(image.find("\nTech: SECM\nFile: scan.bin\n\nProbe E (V) = "), std::string::npos)
        << image;
    EXPECT_NE(image.find("\nAuto Sens\nX Distance (um) = 200\n"), std::string::npos) << image;
    EXPECT_NE(image.find("\nLong Move = Y"), std::string::npos);
    EXPECT_NE(image.find("\nFrequency (Hz) = 1000\nAmplitude (V) = "), std::string::npos);
    EXPECT_EQ(image.find("Subt. E"), std::string::npos);
    doc.m_bAutoSens = 0;
    doc.m_fDataSensitivity = 1e-6f;
    EXPECT_NE(plot3d::ImageComment(doc).find("\nSensitivity (A/V) = 1e-06"), std::string::npos);

    // 0.005 Hz to 100 kHz: the three bands between 0.001 and 1 Hz, not the lowest.
    doc.m_fDataLowFreq = 0.005f;
    doc.m_fDataHighFreq = 100000;
    doc.m_nDataImpMode = 2;
    for (int k = 0; k < 5; ++k) doc.m_afDataCycles2[k] = float(k + 1);
    const std::string z = plot3d::ZplotComment(doc);
    EXPECT_NE(z.find("\nImp GS\nAmplitude (V) = "), std::string::npos) << z;
    EXPECT_NE(z.find("\nCycles (.1-1Hz) = 2\nCycles (.01-.1Hz) = 3\nCycles (.001-.01Hz) = 4"),
              std::string::npos)
        << z;
    EXPECT_EQ(z.find("(.0001-.001Hz)"), std::string::npos);
    EXPECT_EQ(z.find("(1-10Hz)"), std::string::npos);
    doc.m_bPrintingFiles = 1;
    doc.m_strPrintFileName = "other.bin";
    EXPECT_NE(plot3d::ZplotComment(doc).find("\nFile: other.bin\n"), std::string::npos);
}
