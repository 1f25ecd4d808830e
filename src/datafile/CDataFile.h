#pragma once
// One access to a binary data file (".bin"): the reader and the writer of the same walk, every
// field passing through one transfer function that reads or writes by m_bReading. The whole
// file is read into memory first and parsed from there, so a short or damaged file is refused
// (message 2) and the object's user, which applies the members only on success, keeps its
// data as they were.
#include "platform/LittleEndian.h"
#include "platform/ZeroedFloats.h"

#include <cstdint>
#include <string>
#include <vector>

// Data-file messages (CDataFile::ShowError).
enum DataFileError : int {
    DFE_NOT_BINARY = 0,
    DFE_NEED_BIN_EXTENSION = 1,
    DFE_NOT_PROPER = 2,
    DFE_DIFFERENT_VERSION = 3,
    DFE_FILE_EXISTS = 4,
    DFE_INVALID_TECHNIQUE = 5,
    DFE_NEWER_VERSION = 6,
    DFE_NEED_TXT_EXTENSION = 7,
    DFE_NO_TEXT_FILE = 8,
    DFE_NOT_PROPER_TEXT = 9,
};
const char* DataFileErrorText(int code);

constexpr int32_t kDataFileId = 62080;   // g_nFileId
constexpr int32_t kDataFileVersion = 27; // the version written
constexpr int kDataFileImageSide = 512;
constexpr int kDataFileMaxTexts = 50;
constexpr int kDataFileMaxString = 4095;
constexpr int kCircuitElements = 21; // index 1..20 used
constexpr int kCircuitWires = 41;    // index 1..40 used
constexpr int kElementRecordSize = 276;
constexpr int kOldElementRecordSize = 216;
constexpr int kWireRecordSize = 180;

// Services of the document layer that the walk asks for. Unset hooks are skipped.
struct SDataFileHooks {
    // Channel 1 and channel 2 sensitivity snapping (value and index of each).
    void (*snapSensitivity)(int32_t technique, float& sens, int32_t& index, float& sens2,
                            int32_t& index2) = nullptr;
    // 1 when the technique is offered.
    int (*techniqueAvailable)(int32_t technique) = nullptr;
    // The registry's short code and full name of a technique with its two flags.
    void (*lookupTechnique)(int32_t technique, int32_t polarographic, int32_t stripping,
                            std::string& code, std::string& name) = nullptr;
};

class CDataFile {
public:
    // nDataLength: floats per point array (g_nDataLength of the caller).
    explicit CDataFile(int32_t nDataLength);
    CDataFile(const CDataFile&) = delete;
    CDataFile& operator=(const CDataFile&) = delete;

    // ---- control and file members ----
    int32_t m_bReading = 1;
    int32_t m_bImportOk = 0;
    std::string m_strFileName, m_strPathName, m_strFolder;
    std::string m_strImportedPath; // the text file imported (its "File:" line may name another)
    std::string m_strTechCode = "CV";
    std::string m_strTechName = "Cyclic Voltammetry";
    std::string m_strHeader, m_strNote, m_strXTitle, m_strXTitle2, m_strYTitle, m_strYTitle2;
    std::string m_strRefElectrode, m_strSerialNumber, m_strLine;

    // ---- information block ----
    int32_t m_bPolarography = 0, m_bSourceExperiment = 0, m_bSourceSimulation = 0;
    int32_t m_nGraphOption1 = 0, m_nGraphOption2 = 0;
    int32_t m_bSmoothed = 0, m_bDeriv1 = 0, m_bDeriv2 = 0, m_bDeriv3 = 0, m_bIntegrated = 0;
    int32_t m_bSemiIntegral = 0, m_bSemiDerivative = 0, m_bInterpolated = 0;
    int32_t m_bBaselineCorrected = 0, m_bBackgroundSubtracted = 0, m_bSignalAveraged = 0;
    int32_t m_bFourierSpectrum = 0, m_bXMathOperation = 0, m_bYMathOperation = 0;
    int32_t m_bStrippingMode = 0, m_bDepositionEOn = 0, m_nRdeOption = 0;
    int32_t m_bDeriv4 = 0, m_bDeriv5 = 0, m_bPointsRemoved = 0, m_bPointsModified = 0;
    int32_t m_bPrecondOn = 0, m_bDualChannel = 0, m_bAutoSens = 0, m_bE2On = 0, m_bI2On = 0;
    int32_t m_nPlotOption1 = 0, m_bXStored = 0, m_bE2Scan = 0, m_bOpenCircuit = 0;
    int32_t m_nSpare2 = 0, m_nPlotOption2 = 0, m_nPlotOption3 = 0;
    int32_t m_nPlotOption4 = 0, m_bAuxRecording = 0, m_bFullCycle = 0, m_bPrecond2On = 0;
    int32_t m_bQcmOn = 0, m_bOcpAsCenter = 0, m_bQuietEOn = 0, m_bDpaSecondCurve = 0;
    int32_t m_bDdpaSecondPair = 0;
    int32_t m_abElectrodeOn[7] = {};
    int32_t m_abElectrodeScan[6] = {};
    int32_t m_anSpare[9] = {0, 0, 0, 0, 0, 0, 0, 0, 1};
    // m_nSpare1 is kJoinedTimeSeries in a file joined from numbered runs into one time series
    // (Time Dependence's Combine): its X values are seconds, whatever its technique.
    static constexpr int32_t kJoinedTimeSeries = 1;
    int32_t m_bE1PulseOn = 0, m_bE1On = 1, m_nSpare1 = 0, m_bE2DiffScan = 0, m_nSpare4 = 0;
    int32_t m_bSourceFit = 0, m_nListOption = 0, m_nYAxisOption1 = 0, m_nYAxisOption2 = 0;
    int32_t m_bIndividualCells = 0, m_bFinalEEnabled = 0, m_bExtraCurve = 0, m_bImpFT = 0;
    int32_t m_nSpare3 = 0, m_bHasY2 = 0, m_bSwapElectrodes = 0, m_bSourceIntDummy = 0;
    int32_t m_bHasRefElectrode = 0, m_bLineTooLong = 0;

    // ---- header values ----
    int32_t m_nTechnique = 0, m_nModel = 0, m_nDataModel = 0, m_nModelExt = 0;
    int32_t m_nFileId = 0, m_nVersion = kDataFileVersion;

    // ---- integer parameter block ----
    int32_t m_nSegmentParam1 = 0, m_anSimPlotParam[4] = {}, m_nPlotParam1 = 0, m_nPlotParam2 = 0;
    int32_t m_nSiMode = 0, m_nScanDirection = 0, m_nProbeOption = 0, m_nCurrentLimitMode = 0;
    int32_t m_nSegmentParam2 = 0, m_nSegmentParam3 = 1, m_nPlotMode = 0, m_nPlotParam3 = 0;
    int32_t m_nSensitivityIndex = 15, m_nSens2Index = 5;
    int32_t m_anElectrodeGain[6] = {3, 3, 3, 3, 3, 3};
    int32_t m_nNoiseMode = 0, m_nRunOption = 1, m_anFilter[5] = {}, m_nFilterOption = 0;
    int32_t m_bBiasDCCurrent = 0, m_nPoints = 0, m_nExtraPoints = 0, m_nPoints2 = 0, m_nPoints3 = 0;
    int32_t m_nSchemePoints = 0, m_nFirstPoint = 0, m_nLastPoint = 0;
    int32_t m_nYear = 0, m_nMonth = 0, m_nDay = 0, m_nHour = 0, m_nMinute = 0, m_nSecond = 0;
    int32_t m_nSpectrumParam1 = 0, m_nSpectrumParam2 = 0, m_nSpectrumParam3 = 0;
    int32_t m_nSwitchPolarity = 0, m_bXLongDirection = 0, m_nProbeMode = 0, m_nProbeParam = 0;
    int32_t m_anListParam[4] = {};
    int32_t m_anImpPointsPerDecade[11] = {0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1};
    int32_t m_nImpOption = 1, m_nElectrodeSequence = 0, m_nRomVersion = 0, m_nProgVersion = 0;
    int32_t m_nImpMode = 0;
    int32_t m_nCountSize = 4, m_nIntSize = 4;

    // ---- float parameter block ----
    float m_fInitE = 0, m_fSecondE = 0, m_fDiffE = 0, m_fFinalE = 0, m_fHighE = 0, m_fLowE = 0;
    float m_fCenterE = 0, m_fScanRate = 0.1f, m_fIncrE = 0.004f, m_fInitPN = 0;
    float m_fSegments = 1, m_fSweepSegments = 1;
    float m_fSampleInterval = 0.001f, m_fSampleInterval2 = 0.001f, m_fSampleInterval3 = 0.001f;
    float m_fSensitivity = 1e-6f, m_fSens2 = 1e-6f;
    float m_afSensMulti[6] = {1e-6f, 1e-6f, 1e-6f, 1e-6f, 1e-6f, 1e-6f};
    float m_fQuietTime = 2, m_fPulseWidth = 0.25f, m_fPulseWidth2 = 0.25f, m_fSampleWidth = 0.0167f;
    float m_fRunTime = 400, m_fPulsePeriod = 0.2f, m_fAmplitude = 0.005f, m_fFrequency = 100;
    float m_fPhase = 0, m_fEndCurrentRatio = 0, m_fPreelectrolysisE = 0, m_fHoldTime = 0;
    float m_fSpare1 = 0, m_fLowFreq = 10, m_fHighFreq = 1000, m_fImpParam = 10, m_fMeasTime = 1;
    float m_afImpCycles[11] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    float m_fDepositionE = 0, m_fDepositionE2 = 0, m_fDepositionTime = 15;
    float m_fRunStatus1 = 0, m_fRunStatus2 = 0, m_fRdeRate = 0, m_fCurrent = 0;
    float m_fAnodicCurrent = 0, m_fImpedanceSetpoint = 100000;
    float m_fPrecondE[3] = {}, m_fPrecondT[3] = {};
    float m_fProbeE = 0, m_fProbeEOn = 0, m_fSubstrateE = 0, m_fSubstrateEOn = 0;
    float m_fPulseE = 0, m_fPulse2E = 0, m_fPulseDuration = 0, m_fPulse2Duration = 0;
    float m_fDelayTime = 0, m_fIncrDist = 0, m_fIncrTime = 0, m_fXDist = 0, m_fYDist = 0;
    float m_fMaxIncr = 0.5f, m_fProbeParam1 = 5, m_fProbeParam2 = 0, m_fWithdrawDist = 50;
    float m_fEndCurrentLevel = 0, m_fProbeParam3 = 0.01f, m_fTotalPoints = 5;
    float m_fSpare2 = 0, m_fSpare3 = 0;
    float m_afGraphParam[6] = {0, 0.1f, -1e-6f, 1e-6f, -1e-6f, 1e-6f};
    float m_fQcmParam = 8e6f, m_fQcmInitFreq = 0, m_fSpare4 = 0;
    float m_afPeakParam[3] = {0.5f, 100, 1e-9f};
    int32_t m_anStepPoints[12] = {};
    float m_afStepE[20] = {}, m_afStepTime[6] = {};
    float m_afSweepInitE[6] = {}, m_afSweepFinalE[6] = {}, m_afSampleWidthN[6] = {};

    // ---- points and images ----
    int32_t m_nDataLength;
    // Zeros until written: a file's points touch only the pages they fill.
    vnk::ZeroedFloats m_X, m_Y, m_Y2, m_Y3, m_Image, m_Image2;
    float* m_pfX;
    float* m_pfY;
    float* m_pfY2;
    float* m_pfY3;
    float* m_pfImage;
    float* m_pfImage2;

    // ---- inserted text items ----
    int32_t m_nTextCount = 0;
    int32_t m_anTextPlot[kDataFileMaxTexts] = {}, m_anTextAngle[kDataFileMaxTexts] = {};
    int32_t m_anTextX[kDataFileMaxTexts] = {}, m_anTextY[kDataFileMaxTexts] = {};
    std::string m_astrText[kDataFileMaxTexts];

    // ---- CV simulation set-up ----
    int32_t m_nSimValueA = 1, m_nSimValueB = 0, m_nMechanismPreset = 0, m_nSimSystem = 0;
    int32_t m_nSpecies = 2, m_nReactions = 1;
    float m_fTemperature = 25, m_fElectrodeArea = 1, m_fResistance = 0, m_fCapacitance = 0;
    float m_afReactionE0[14] = {}, m_afReactionK[14] = {}, m_afReactionAlpha[14];
    float m_afSpeciesConc[10] = {}, m_afSpeciesD[10];
    char m_szSpeciesLetters[11] = {};
    uint8_t m_abReactionCodes[112] = {};
    std::string m_strMechanism;

    // ---- impedance circuit: raw records of the circuit editor ----
    int32_t m_nCircuitNodes = 2, m_nCircuitWires = 0, m_nCircuitLayout = 1;
    uint8_t m_oldElement[kOldElementRecordSize] = {};
    uint8_t m_aElements[kCircuitElements][kElementRecordSize] = {};
    uint8_t m_aWires[kCircuitWires][kWireRecordSize] = {};

    // ---- file name lists ----
    std::vector<std::string> m_astrOverlayFiles, m_astrParallelFiles;

    // ---- scratch ----
    int32_t m_nScratchInt = 0, m_bOsteryoung = 0, m_nScratchCount = 0, m_nSstepSweeps = 0;
    float m_fScratch = 0;

    SDataFileHooks m_hooks;

    // ---- operations ----
    // The whole file: reads from m_bytes / writes into m_out by m_bReading. 1, or 0 after a
    // DataFileError message.
    int ReadWrite();
    // The X-Y file reader (header-only file of the analysis commands).
    int ReadHeader();
    void UpgradeOldVersion();
    // Opens m_strPathName and reads it ("Can not open file for read." on failure).
    int OpenAndRead();
    // The Save As dialog: asks for the name, fixes its extension by the filter, asks before
    // replacing files, and writes the binary file (the chosen one, or the ".bin" companion
    // of a text or CSV name unless the data were last saved under a ".bin" name). Returns 1
    // with the path and the filter's extension ("bin", "txt", "csv"), 0 on Cancel or when
    // the binary file cannot be written.
    int SaveAsDialog(std::string& path, std::string& ext, const std::string& lastSavedPath);
    int SaveAs();
    // Writes the whole file to the path, created or replaced whole: a write that fails keeps
    // any file of that name as it was ("Can not open file for write." and the reason, the
    // errno in `error` when given).
    int OpenForWriteAndSave(const std::string& path, int* error = nullptr);
    // Parses / builds a file in memory (no message boxes for the open).
    int ReadBytes(const std::vector<uint8_t>& bytes);
    int ReadBytes(const uint8_t* data, size_t size);
    int ReadFrom(vnk::LeReader& in);
    std::vector<uint8_t> WriteBytes();
    void SetFolderFromPath();
    void ShowError(int code);

    // ---- text import (the layout the data listing writes, and the older "Date:" layout) ----
    // The "Import Text File" dialog, then ImportText; 0 when cancelled or refused.
    int ImportTextDialog();
    // Reads the text file at the path; m_bImportOk. A file that yields no point, a binary
    // file and a line past the line limit are refused with "Not a proper text file.".
    int ImportText(const std::string& path);
    // The same over bytes in memory (no file access).
    int ImportTextBytes(const std::vector<uint8_t>& bytes);
    // The next line of the text into m_strLine (its carriage return kept); false at the end.
    bool ReadLine();
    // Data rows of the last import that found no room in the arrays and were left out (the
    // rows kept are the file's first ones), and the share of the data length the rows may
    // take: a third, a sixth for the rows of an impedance fitting section.
    int64_t m_nRowsLeftOut = 0;
    int m_nRowRoomShare = 3;
    static constexpr size_t kMaxTextLine = 65536;

    // The last message code (-1 none); errors are also shown through vnk::Prompt.
    int m_nLastError = -1;
    // What was wrong with which file, shown under the message; set just before ShowError,
    // which takes it. The last message with its detail stays in m_strLastErrorText.
    std::string m_strErrorDetail;
    std::string m_strLastErrorText;
    // The file's name for those details ("The file" for bytes in memory).
    std::string ErrorFileName() const;
    std::string m_strReadName; // that name, taken when a read begins
    // Message boxes on (the fuzz target and tests may turn them off).
    bool m_bShowMessages = true;

    // Circuit record fields (little-endian in the raw records).
    static int32_t RecordInt(const uint8_t* rec, int offset);
    static void SetRecordInt(uint8_t* rec, int offset, int32_t v);
    static float RecordFloat(const uint8_t* rec, int offset);
    static void SetRecordFloat(uint8_t* rec, int offset, float v);
    void ResetCircuit();
    // Whether the circuit kept with the data may be taken into the editor: checked as an
    // .imp file's circuit is (true when the data carry no circuit).
    bool CircuitIsSound() const;

private:
    // While reading: the bytes the walk began with and the part of the file it is in.
    size_t m_nReadSize = 0;
    const char* m_pszReadPart = "header";
    // The detail of a walk that broke off.
    std::string BrokenOffDetail() const;
    // Text import: the line last read (1 the first), the first line after the heading that
    // was not a row of numbers (0 none) and whether rows came before it.
    bool m_bTextImport = false;
    bool m_bBinaryText = false;
    int m_nTextLine = 0;
    int m_nBadColumnLine = 0;
    std::string m_strBadColumnLine;
    bool m_bRowsBeforeBadLine = false;
    // What the text import found wrong, for the message.
    std::string TextErrorDetail() const;
    // Transfer primitives: read or write one field; on a short read m_bShort is set and the
    // member is left as it was.
    void TI(int32_t& v, int width);
    void TF(float& v);
    void TBytes(void* p, size_t n);
    void TString(std::string& s, bool firstByteRule = true);
    void TStringArray(std::vector<std::string>& a);
    bool Damaged() const { return m_bShort; }
    void Refuse() { m_bShort = true; }

    int Walk();
    void WriteTo(vnk::LeWriter& out);
    bool WriteFile(const std::string& path, int* error);
    int ReadFile(); // -1 when the file cannot be opened (the errno in m_nOpenError)
    int m_nOpenError = 0;

    void TransferHeader();
    void TransferInfoBlock();
    void TransferIntBlock();
    void TransferFloatBlock();
    void AfterFloatBlock();
    bool TransferPoints();
    bool TransferImages();
    void TransferSimulation();
    bool TransferCircuit();
    int EndOfWalk();
    void ParseText();
    void ParseTextHeader();
    void ParseLegacyTextHeader();
    // A plain file of potential and current columns (one heading line allowed); false,
    // with nothing filled, when the text is not such a file.
    bool ParseColumnText();
    void ParseTextData(bool legacy);
    void FinishTextImport(bool legacy, long holdStart, bool fitSection);
    void StoreTextTechnique(int32_t technique, int32_t polarographic, int32_t stripping);
    const std::vector<uint8_t>* m_pText = nullptr;
    size_t m_nTextPos = 0;
    bool m_bOverlongLine = false;
    bool GenerateX();
    void ConvertOldElement(int i);

    bool m_bShort = false;
    vnk::LeReader* m_pIn = nullptr;
    vnk::LeWriter* m_pOut = nullptr;
};
