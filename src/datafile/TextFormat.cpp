#include "datafile/TextFormat.h"

#include "settings/SettingsGlobals.h"

STextFormat STextFormat::Current()
{
    STextFormat f;
    f.bMemo = g_bTextMemo;
    f.bParameters = g_bTextParameters;
    f.bResults = g_bTextResults;
    f.bNumericData = g_bTextNumericData;
    f.nSigFigures = g_nTextDigits;
    f.bNanoscopeHeader = g_bTextSecmHeader;
    f.bExcel3DFormat = g_bTextExcel3D;
    f.nPointInterval = g_nTextPointInterval;
    f.nSeparator = g_nTextSeparator;
    f.bDigiSimFormat = g_bTextSimFormat;
    f.b3ColumnImpedance = g_bTextImpedance3Col;
    f.bCharge = g_bTextCharge;
    f.bSegmentSeparator = g_bTextSegmentSeparator;
    f.bTime = g_bTextTime;
    f.bCpBatteryTest = g_bTextBatteryCp;
    f.bChargeResetEverySegment = g_bTextChargeResetPerSegment;
    f.nComparePoints = g_nTextCompareLimit;
    return f;
}

void STextFormat::Store() const
{
    g_bTextMemo = bMemo;
    g_bTextParameters = bParameters;
    g_bTextResults = bResults;
    g_bTextNumericData = bNumericData;
    g_nTextDigits = nSigFigures;
    g_bTextSecmHeader = bNanoscopeHeader;
    g_bTextExcel3D = bExcel3DFormat;
    g_nTextPointInterval = nPointInterval;
    g_nTextSeparator = nSeparator;
    g_bTextSimFormat = bDigiSimFormat;
    g_bTextImpedance3Col = b3ColumnImpedance;
    g_bTextCharge = bCharge;
    g_bTextSegmentSeparator = bSegmentSeparator;
    g_bTextTime = bTime;
    g_bTextBatteryCp = bCpBatteryTest;
    g_bTextChargeResetPerSegment = bChargeResetEverySegment;
    g_nTextCompareLimit = nComparePoints;
}
