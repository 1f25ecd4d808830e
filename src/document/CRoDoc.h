#pragma once
// The document: present data, the setup and data parameter sets, settings and commands.
// One object per open document window. Its handlers are spread over CRoDoc*.cpp files by
// menu area; members are grouped below by the area that owns them.
#include "document/ChannelSets.h"
#include "document/Doc3DSources.h"
#include "document/DocCellState.h"
#include "document/DocMacroState.h"
#include "document/DocParamSets.h"
#include "document/DocResetState.h"
#include "link/CSerialLink.h"
#include "platform/ZeroedFloats.h"
#include "sim/CCvFitter.h"
#include "sim/CImpSim.h"
#include "sim/SimSetup.h"
#include "view/ViewDocState.h"

#include <functional>
#include <memory>

#include <cstdint>
#include <string>
#include <vector>

namespace vnk {
class DrawSurface;
}

// Numbered error boxes of ShowError (title "Error").
enum DocErrorCode : int {
    ERR_DIVIDE_BY_ZERO = 0,
    ERR_CANNOT_OPEN_PORT = 1,
    ERR_COM1_IN_USE = 2,
    ERR_PORT_IN_USE = 3,
    ERR_CLIPBOARD = 4,
    ERR_INTERPOLATION_POINTS = 5,
    ERR_NOT_BINARY = 6,
    ERR_DIFFERENT_TECHNIQUE = 7,
    ERR_DIFFERENT_LENGTH = 8,
    ERR_DIFFERENT_X = 9,
    ERR_FILE_DIFFERENT_TECHNIQUE = 10,
    ERR_FILE_DIFFERENT_LENGTH = 11,
    ERR_LINK_FAILED = 12,
    ERR_REMOVE_HALF = 13,
    ERR_X_EQUAL = 14,
    ERR_Y_EQUAL = 15,
    ERR_ZERO_WINDOW = 16,
    ERR_THREE_FILES = 17,
    ERR_THREE_PEAKS = 18,
    ERR_NO_SIGMOID = 19,
    ERR_NO_ZERO_FILE = 20,
    ERR_SETUPCOMM = 21,
    ERR_SETCOMMSTATE = 22,
    ERR_INVALID_WINDOW = 23,
    ERR_THREE_POINTS = 24,
    ERR_NO_ZERO_CURRENT = 25,
    ERR_ONE_LOOP_LEVEL = 28,
    ERR_NOTHING_RETRIEVED = 29,
    ERR_TECHNIQUE_NOT_OFFERED = 30,
    ERR_NO_MULTIPLEXER = 31,
    ERR_CANNOT_WRITE = 32,
    ERR_NO_CHANNEL_DATA = 34,
    ERR_CHANNEL_NOT_ASSIGNED = 35,
    ERR_CHANNEL_RUNNING = 36,
    ERR_NO_DATA = 37,
    ERR_FIT_FITTED = 38,
    ERR_FIT_NOT_Z = 39,
    ERR_CP_INTERNAL_DUMMY = 40,
};

// Numbered warning boxes of ShowWarning (title "Warning").
enum DocWarningCode : int {
    WARN_X_115V = 1,
    WARN_X_75V = 2,
    WARN_X_45V = 3,
    WARN_Y_115V = 4,
    WARN_Y_75V = 5,
    WARN_Y_45V = 6,
    WARN_Z_115V = 7,
    WARN_Z_75V = 8,
    WARN_Z_45V = 9,
    WARN_BOOSTER_NEEDED = 10,
};

// What the document asks of the application object. The application installs itself;
// without one (tests, tools) start-up counts as finished and the auto-detect as enabled.
class CRoDocHost {
public:
    virtual ~CRoDocHost() = default;
    virtual bool IsStarted() const { return true; }
    virtual bool IsAutoscanEnabled() const { return true; }
    // The scan records itself as running (disabled) in the profile until it completes.
    virtual void EnableAutoscan(bool /*bEnable*/) {}
    // System Setup's port controls. Both act on the application's active document, so
    // without an application the scan does nothing and no port opens.
    // Instrument detection with detection on for the call; the setting is put back after.
    virtual void RunAutoscan(bool /*bForce*/, bool /*bShowErrors*/) {}
    // Opens the configured port; false when it failed or there is no active document.
    virtual bool OpenPort() { return false; }
    static CRoDocHost& Get();
    static CRoDocHost* Install(CRoDocHost* host); // returns the previous one
};

class CCmdUI;
class CDataFile;
class CInstrumentCommand;
class CRunEngine;
struct SMacroKeyword;
struct SFilterRunSettings;
struct PlotDataState;
namespace vnk {
class DrawSurface;
}

struct SDataInfoTexts;
enum class ERowsKind;

class CCvSimulator;

// What would drop the present data, each with its own question (CRoDoc::MayDropPresentData).
enum class EPresentDataLoss { Override, TechniqueChange, Import, Retrieve, Close };

class CRoDoc : public CDocParamSets,
               public CDocResetState,
               public CDocViewState,
               public CDocMacroState,
               public CDocCellState {
public:
    static constexpr int kImageSide = 512;
    static constexpr int kImageSize = kImageSide * kImageSide;
    static constexpr int kReactionLines = 14;
    static constexpr int kSpeciesCount = 10;
    static constexpr int kInsertedTexts = 50;

    CRoDoc();
    ~CRoDoc();
    CRoDoc(const CRoDoc&) = delete;
    CRoDoc& operator=(const CRoDoc&) = delete;

    // ---- Lifetime (CRoDoc.cpp) ----
    // False when the constructor could not allocate the data arrays: the document was
    // refused (the user was told) and must be destroyed without use.
    bool IsUsable() const { return m_bAllocated != 0; }
    bool OnNewDocument();
    // The program file's folder (no trailing separator).
    static std::string GetProgramFolder();

    // ---- Settings files (CRoDocConfig.cpp) ----
    void ReadConfig();
    void WriteConfig(bool bCreate);
    // The box of a document whose arrays the system could not hold; it offers the shortest
    // Data Length for the next start where a shorter one exists.
    void OfferShortestDataLength();
    void ReadSecmConfig();
    void WriteSecmConfig(bool bCreate);

    // ---- Messages (CRoDocMessages.cpp) ----
    void ShowError(int code);
    void ShowWarning(int code);
    void ResetResultFlags();
    // Zoom mode and the zoomed window off: a run, simulation or fit starts, or the displayed
    // channel changes.
    void LeaveZoom();
    static std::string ErrorText(int code, const std::string& filePath);
    static std::string WarningText(int code);

    // ---- Colours and fonts (CRoDocDefaults.cpp) ----
    void SetDefaultColors();
    void SetDefaultFonts();

    // ---- Link (CRoDocLink.cpp) ----
    // First document: scan the ports when the auto-detect is on, else open the configured
    // port; every document: open the port when the link is down.
    void DetectOrOpenPort();
    // Opens port g_nComPort for the document (errors through ShowError); 1 when it opened it,
    // 0 when the link was already up or the open failed.
    int OpenInstrumentPort();
    // Instrument detection: the ports that answer, the choice among them, the guarded entry.
    void ScanComPorts(std::vector<unsigned>& ports, std::vector<unsigned>* held = nullptr);
    void AutoScanPorts();
    void AutoDetectInstrument(int bForce, int bShowErrors);
    // A run that never reached its end (its program killed, its link lost) may have left the
    // instrument running it with the cell on: when the instrument answers, its stream is
    // ended and the cell switched off, and the user told (lostHere: found by this program's
    // watch, in a box that waits for nothing). True when that was done.
    bool EndUnendedRun(bool lostHere = false);
    // Called four times a second while the program waits for the user: with such a run left
    // behind, looks whether the instrument answers again (whatever it sent since the last
    // look, a stream taken up again or the echo of the sync written then) and ends the run
    // when it does. Nothing happens while a run, a dialog's conversation or a macro holds the
    // port (a run or a macro waiting at a box after its link was lost holds it no more), nor
    // when no run was left unfinished.
    void WatchUnendedRun();
    // True once per start, for the first new document (not one opened for a data file) after
    // a start that found the last run of its port left under way: that document takes up the
    // run from the retrieve file; any other starts empty.
    static bool TakeUpUnendedRun();
    static bool IsPortDetected();
    // The present data hold no point (m_nPoints, m_nPoints2 and m_nPoints3 all below 1).
    bool IsDataEmpty() const;
    // Multiplexer and digital-output commands (108, 109, 114); m_bLinked tells whether sent.
    void SendAuxCommand(unsigned nCode);
    CSerialLink m_link;
    int32_t m_bMuxIndividual = 0;
    int32_t m_nMuxChannelWord = 0;
    int32_t m_nMuxReply = 0;
    int32_t m_nOutputAction = 0;
    int32_t m_nOutputPulse = 0;

    // ---- File commands (CRoDocOpen.cpp, CRoDocSave.cpp, CRoDocRetrieve.cpp) ----
    // Open of a data file into a new document; false when the document is busy or the file
    // could not be read (the document is then left as it was and gets no title or path).
    bool OnOpenDocument(const std::string& path);
    void OnOpenData() {}
    // Reads the binary data file g_strOpenPath into the present data; true when it was read.
    bool LoadData();
    // File Save and Save As.
    void OnSave();
    // Saves the present data as m_nSaveMode says; nonzero when a data file was written.
    int SaveData();
    // Writes the present data to path without a dialog (path name and title unchanged), and
    // with the "Save Text File As Well" setting the text listing beside it; true when written.
    bool OnSaveDocument(const std::string& path);
    void OnRetrieve();
    // Retrieve; for a new document (bNewDocument) a missing retrieve file and the folder
    // that cannot be written go unsaid.
    void RetrieveLastRun(bool bNewDocument);
    // The records of the retrieve file into the working arrays by the technique's layout and
    // the way its run stored them (header: the file's header fields by the data file's names).
    void ReadRetrieveRecords(const std::vector<uint8_t>& bytes, size_t offset, int width,
                             const CDataFile& header);
    // The present data as a text listing: 0 on screen, 1 to m_strTextFileName (false when
    // that file could not be written); its header names `title`, when given, for the data's.
    bool ListPresentData(int nMode, const std::string& title = {});
    // The framework's document path (recent files, companion names).
    const std::string& GetPathName() const { return m_strPathName; }
    void SetPathName(const std::string& path);
    // The 3D sources of the image and z-plot views.
    void vtk_makeSource();
    void vtk_deleteSource();
    void vtk_makeSource_Zplot();
    void vtk_deleteSource_Zplot();
    // The drawable objects of the 3D sources (null when no 3D layer is installed).
    C3DSources* Sources3D();
    // Steps of the load and the save.
    void TakeSimulationSetUp(const CDataFile& file);
    // An Electrode Area the user typed (Graph Options, Axis Options, Corrosion Rate) in
    // place of `before` is the electrode's: the set-up takes it too.
    void TakeTypedElectrodeArea(float before);
    void TakeCircuit(CDataFile& file);
    void TakeCircuitRecords(CDataFile& file, int32_t nodes);
    void UpdateVtkSources();
    // The image (technique 23, plot type 1) and impedance (14, 4) 3D modes of a technique,
    // with their sources made or deleted to match.
    void UpdateVtkSourcesFor(int32_t technique);
    void FillDataFile(CDataFile& file);
    // Writes a file object as a text listing (the Save As text and CSV forms).
    bool WriteFileAsText(CDataFile& file, const std::string& path);
    // ---- Text listing, import and the multi-file commands (CRoDocText.cpp,
    // CRoDocMultiFile.cpp) ----
    void OnDataListing();
    void OnDataInformation();
    SDataInfoTexts DataInfoTexts();
    void OnListDataFile();
    void OnTextFileFormat();
    void OnImportTextFile();
    // Puts a text-imported file object into the present data (unsaved afterwards).
    void TakeImportedData(CDataFile& file);
    // File Open of a ".txt" or ".csv" file; false when it could not be imported.
    bool OpenTextDocument(const std::string& path);
    // The multi-selection dialog (m_strFileFilter, m_strFileDialogTitle); false on Cancel.
    bool PromptForFiles(const char* initialName = "*.bin");
    void OnDelete();
    void OnConvertToText();
    void OnPrintMultipleFiles();
    std::vector<std::string> m_astrSelectedFiles; // the selection, full paths
    int32_t m_bPrintingFiles = 0;
    std::string m_strPrintFileName;
    int32_t m_nVersion = 27;
    int32_t m_nDataVersion = 27;
    int32_t m_nElectrodeSequence = 0;
    int32_t m_nRomVersion = 0;
    int32_t m_nProgVersion = 0;
    int32_t m_nSaveMode = 0;
    int32_t m_nPeakPlotMode = 0;
    int32_t m_nSelectedSegment = 0;
    int32_t m_bStabilizingCapacitor = 0;
    int32_t m_bImpRunStateValid = 0;
    int32_t m_bVtkImageSource = 0;
    int32_t m_bVtkZplotSource = 0;
    std::string m_strOpenPath;
    std::string m_strLastFilePath;
    std::string m_strPathName;
    // The data file the present data were last read from or written to (by any save: Save As,
    // a macro's, a series'), or the text file they were imported from; cleared when they are
    // reset.
    std::string m_strFileWritten;
    // Set while that file is a text file imported, whose data count as unsaved.
    int32_t m_bFileImported = 0;
    // The fingerprint of the data when that file was read, imported or written.
    uint64_t m_nFilePrint = 0;
    // The file the window shows, unchanged since it was read, imported or saved; empty
    // otherwise (CRoDocOpen.cpp).
    std::string FileShown() const;
    // The present data are those of the file at path from now on.
    void RememberFileShown(const std::string& path, bool bImported);

    // ---- Unsaved-data questions and the close query (CRoDocClose.cpp) ----
    // True when the present data may be dropped for `loss`: saved, the System Setup warning
    // off ("Present Data Override Warning"), or the user's OK (Yes to the close question).
    bool MayDropPresentData(EPresentDataLoss loss);
    // True when the document may close: no unsaved data, the warning off, or the user's Yes.
    bool OnCloseDocument();
    // ---- Firmware upload (link/ui/CFlashUpdateDlg.cpp, with the dialog it shows) ----
    void OnInstrumentProgramUpdate();

    // ---- Macro language (CRoDocMacro.cpp, CRoDocMacroActions.cpp) ----
    // Control > "Macro Command...": the dialog, then the macro when the dialog asks for it.
    void OnMacroCommand();
    void RunStartupMacro(const std::string& strFile);
    // Runs g_strMacroText line by line until its end or a line that ends it.
    void RunMacro();
    // Executes m_strMacroLine; 0 when the macro must end.
    int ExecuteMacroLine();
    int MacroTextLine(const SMacroKeyword& entry, const std::string& text);
    int MacroAction(const SMacroKeyword& entry, const std::string& value, float v);
    // save: / tsave:; 0 when the data could not be written (the macro ends at its box).
    int MacroSave(bool bText, const std::string& text);
    void MacroTechnique(const std::string& code);
    int MacroRun();
    int MacroCellPrompt(bool bPurge, int seconds);
    int MacroAuxCommand(unsigned nCode);
    // The stage keywords x/y/z, xgoto.., xhome.., xreset..: one stage driver per line.
    int MacroStage(const SMacroKeyword& entry, float v);

    // ---- Shell: command dispatch (CRoDocCommands.cpp) ----
    // Runs the document's handler of a command id; false when the document has none.
    bool OnCommand(unsigned nID);
    bool HasCommand(unsigned nID) const;
    void OnViewToolbar();
    void OnViewStatusBar();
    // Graphics "&Manual Results" (CRoDocManualResults.cpp): toggles m_bManualResultsMode,
    // m_bManualResults keeps the layout's copy of it.
    void OnManualResults();
    // Graphics "Pea&k Definition..." (same file): dialog 221 or 222 on the peak settings.
    void OnPeakDefinition();
    // Graphics "&Color and Legend" (CRoDocAppearance.cpp): dialog 142 on the colour table,
    // legends, grid, axis and colour bar; saved at once and redrawn.
    void OnColorAndLegend();
    // Graphics "&Font..." (same file): dialog 153 on the fonts of the plot texts.
    void OnFont();
    void RedrawAfterAppearance();
    // The plotted arrays rebuilt when asked (not without working points: false), with
    // checkRange "No data available." for an empty displayed range (false); the drawn-baseline
    // and point-modifying modes end and plotting is enabled (true).
    bool PrepareAfterOptions(bool rebuild, bool checkRange);
    // Graphics "&Graph Options..." (CRoDocGraphOptions.cpp): the variant of the technique on
    // the plot options; saved, the plot rebuilt when its shape changed, the 3D sources
    // made or deleted, redrawn.
    void OnGraphOptions();
    // The Axis Options dialog on the X (1) or Y (2) axis of the present data
    // (CRoDocAxisOptions.cpp); other values do nothing.
    void EditAxisOptions(int axis);

    // ---- Shell: enabling rules (CRoDocEnabling.cpp) ----
    // Decides the state of a command; false when the document has no rule for it.
    bool OnUpdateCommand(CCmdUI& ui);
    bool IsBusy() const;
    bool CanReverseScan() const;
    bool CanZeroCurrent() const;
    bool AllowZeroCommands() const;
    void RdeOptionChanged() {}
    bool IsSpectrumData() const;
    void ClearIrCompensation();
    // The iR test no longer fits the run's current range: the test, the next-run request
    // and every stored iR result are discarded.
    bool DiscardIrTestIfRangeChanged();

    // ---- Shell: idle hook (CRoDocIdle.cpp) ----
    void OnUpdatePresentDataPlot(CCmdUI& ui);
    // The watch of the piezo positions held high too long, at the tick count now (ms).
    void WatchPiezo(uint32_t now);
    void WatchPiezo();
    // The main-window title from the model title and the series letter.
    static std::string BuildWindowTitle(const std::string& modelTitle, int32_t nModelExt);
    void OnPresentDataPlot();

    // ---- Shell: Setup and View commands (CRoDocSetup.cpp) ----
    void SelectTechnique();
    void OnTechnique();
    void OnParameters();
    // The parameter dialog of the setup technique, with what follows its OK; true on OK.
    bool EditParameters();
    void OnSystem();
    void OnHardwareTest();
    void OnEquations();
    void OnClock();
    void OnProbeStatus();
    // The one probe status panel of the process is shown.
    static bool IsProbeStatusShown();
    static uint32_t EquationsContext(int32_t nTechnique);
    void SetStatusPaneText(bool bWithPort);
    // The status text, the port tested again first when the port-check option is on.
    void CheckPortAndShowStatus();

    // ---- Control tools: Step Functions and Stripping Control (CRoDocControlTools.cpp) ----
    void OnStepFunctions();
    void OnStrippingMode();
    // Cell tools of the Control menu (CRoDocCellTools.cpp).
    void OnOpenCircuitPotential();
    void OnIrCompensation();
    void OnFilterSetting();
    void OnCell();
    void OnPreconditioning();
    void OnRotatingDiskElectrode();
    void OnOtherControls();
    float m_fStepFnStartE = 0, m_fStepFnDuration = 0;
    float m_fStepFnLevel1 = 0, m_fStepFnTime1 = 0.1f;
    float m_fStepFnLevel2 = 0, m_fStepFnTime2 = 0.1f;
    float m_fStepFnSegments = 2;
    int32_t m_bStepFnGalvanostatic = 0;
    int32_t m_bGalvanostatOption = 1;

    // ---- Shell: Run Experiment and run control (CRoDocRun.cpp, CRoDocRunCopy.cpp,
    // CRoDocRunStatus.cpp) ----
    void OnRunExperiment();
    void OnPauseResume();
    void OnStopRun();
    void OnReverseScan();
    void OnZeroCurrent();
    void OnZeroTime();
    void OnRunStatus();
    static void Delay(int ms);
    // The copy into the engine also applies the document's iR and impedance-cache rules.
    void CopyParamsToEngine(CRunEngine& engine);
    void CopyResultsFromEngine(const CRunEngine& engine);
    // New data of a run or a simulation are no series joined from files: the setup's mark of
    // one goes, with the X title the series brought.
    void LeaveJoinedSeries();
    // The main current range the run's gain selection will choose.
    int RunCurrentRange() const;
    // The run settings the gain and filter selections start from.
    SFilterRunSettings FilterRunSettings() const;
    // Segment range, plot style and modes a fresh run's data start with; zoom off.
    void ApplyRunDisplaySettings();
    // The procedure that carries out a run (CRunEngine::Run); tests may put another in.
    using RunProcedure = std::function<int(CRunEngine&, vnk::DrawSurface*)>;
    static RunProcedure SetRunProcedure(RunProcedure procedure);
    int32_t m_nAccessoryCode = 0;
    int32_t m_bSeriesRunning = 0;
    // Set by a series for the Run Experiment of its second and later runs: the present data
    // are its own previous run, so no question about unsaved data comes before it.
    int32_t m_bRunOverSeriesData = 0;
    int32_t m_bIrCompKeep = 0;
    int32_t m_bIrCompAuto = 1;
    int32_t m_nIrCompRange = 0;
    float m_fOcpInitOffset = 0;
    float m_fOcpFinalOffset = 0;
    float m_fInitEIncr = 0, m_fFinalEIncr = 0, m_fHighEIncr = 0, m_fLowEIncr = 0;
    float m_afStepEIncr[7] = {};
    // Run Status options of this document.
    int32_t m_nDropsBeforeRun = 1;
    int32_t m_nAbortMode = 0;
    float m_fAbortCurrentAbove = 0.01f;
    float m_fAbortCurrentBelow = 0;
    float m_fAbortChargeAbove = 100000;
    float m_fAbortChangeBelow = 0;
    int32_t m_nQuietAbortMode = 0;
    float m_fQuietAbortCurrent = 0;
    int32_t m_bE2OffDuringQuiet = 0;
    int32_t m_nCurrentBiasMode = 0;
    float m_fManualBiasCurrent = 0;
    int32_t m_bE2ControlOn = 0;
    float m_fE2Control = 0;
    // Run copy (CRoDocRunCopy.cpp): iR-compensation values of the iR dialog, the impedance
    // result kept for the next run, and values the engine reads or returns.
    float m_fIrCompManualOhm = 0;
    float m_fIrMeasuredOhm = 0;
    float m_fLastImpAmplitude = 0, m_fLastImpValue = 0, m_fLastImpFrequency = 0;
    int32_t m_nSisecmMode = 0;
    float m_fZRange = 0;
    int32_t m_nDataFirmwareWord = 0, m_nDataProgramVersion = 0;
    int32_t m_bPurgeDuringDeposition = 1, m_bStirDuringDeposition = 1;
    int32_t m_bPurgeDuringPrecond = 0, m_bStirDuringPrecond = 0;

    // ---- Series: repetitive and multiplexer runs (CRoDocSeries.cpp, CRoDocRepetitive.cpp,
    // CRoDocMultiplexer.cpp) ----
    void OnRepetitiveRuns();
    void OnMultiplexer();
    // One run of a series through Run Experiment, pumping messages until it has finished;
    // false when it failed, was stopped or never started. afterOwnRun: the present data are
    // the series' own previous run, which the run replaces without asking.
    bool RunSeriesStep(bool afterOwnRun);
    // Run Experiment, then messages pumped until the run has ended. False, with m_bRunFailed
    // set, when the run never began (refused before it started, or no view took it up).
    bool StartRunAndWait();
    // Pumps messages until the pending run has ended; false when no view took it up in time
    // (the run is then dropped).
    bool WaitForPendingRun();
    // Saves the present data as stem + ".bin" without asking (the text copy as stem + ".txt"
    // when that option is on); false when the data file could not be written.
    bool SaveSeriesRun(const std::string& stem);
    // The questions before a series: saving nothing, or overriding existing numbered files.
    bool ConfirmSeriesFiles(const std::string& base, const std::vector<int>& numbers);
    // After the runs: the data set and the plot show the last run, titled by its file when
    // it was written, else "Run Unsaved".
    void FinishSeries(bool titledByFile);
    int32_t m_nRepRuns = 1;
    int32_t m_nRepInterval = 0;
    int32_t m_nRepPromptMode = 0; // 0 None, 1 Manual, 2 External Trigger
    int32_t m_bRepAverage = 0;
    int32_t m_bRepReport = 0;
    std::string m_strBaseFileName;
    int32_t m_nMuxChannel = 1;
    int32_t m_nMuxCounterRef = 0; // the Multiplexer dialog's wiring, 0 individual, 1 common
    // m_nSaveMode and OnSaveDocument: File commands.

    // ---- Multi-channel switch of the eight-channel tester (CRoDocChannels.cpp) ----
    void OnChannel1() { SelectChannel(1); }
    void OnChannel2() { SelectChannel(2); }
    void OnChannel3() { SelectChannel(3); }
    void OnChannel4() { SelectChannel(4); }
    void OnChannel5() { SelectChannel(5); }
    void OnChannel6() { SelectChannel(6); }
    void OnChannel7() { SelectChannel(7); }
    void OnChannel8() { SelectChannel(8); }
    void OnAllChannels();
    // Channel n (1..8) becomes the present data: its points, values and title.
    void SelectChannel(int n);
    // Channel index 0..7 into the setup set; SaveChannelParameters keeps the setup set as it.
    void LoadChannelParameters(int index);
    void SaveChannelParameters(int index);
    // Index 0..7: that channel; 8: all channels; others nothing.
    void SelectChannelByIndex(int index);
    void OnChannel();
    // Check marks of "Ch 1".."Ch 8" (n) and "All Ch" (n = 0); never disabled.
    void UpdateChannelCommand(CCmdUI& ui, int n) const;
    CChannelSets m_channels;

    // ---- Parameter sets and present-data reset (CRoDocParamSets.cpp) ----
    // The two copies of the parameter sets with this document's arrays and images.
    void CopySetupToData();
    void CopyDataToSetup();
    SDocPointArrays PointArrays();
    // Present data back to the state of a fresh technique: defaults, the technique's
    // overrides, the partial copy to the data set, the title "Empty" (CRoDocReset.cpp).
    void ResetDataState();

    // ---- Plot-array preparation (CRoDocPlotData.cpp, CRoDocSegments.cpp) ----
    // The present data turned into the arrays the view plots, with the plot range.
    void PreparePlotData();
    // m_nFirstPoint / m_nLastPoint = the index range of sweep segments a..b (1-based).
    void SetSegmentRange(int nFirstSegment, int nLastSegment);
    // Normalised tip-substrate distance for a normalised tip current.
    float CurrentToDistance(float fCurrent);
    // CV and LSV: the setup scan rate limited to 1e-6 .. 10000 V/s.
    void ClampScanRate();
    // The sample interval the parameter dialog shows becomes the one the next run samples at.
    void FollowEnteredSampleInterval();
    // Smoothing of the present data (CRoDocSmooth.cpp): segment by segment, step by step or
    // block by block as the technique lays them out, so the window never crosses a jump;
    // the result goes to m_pfDataY and, with m_bOverrideSmooth, to m_pfY as well.
    void SmoothData();
    // m_nFirstPoint / m_nLastPoint = whole steps a..b (1-based) of step data.
    void SetStepRange(int nFirstStep, int nLastStep);
    // Working phase codes of galvanostatic charge-discharge, one per point (the run that
    // records them sets the pointer and its length).
    int32_t* m_pnPointPhase = nullptr;
    int32_t m_nPointPhaseLength = 0;
    // Potential at zero current of the last linear polarisation window (V).
    float m_fZeroCurrentE = 0;

    // ---- View: plot ranges and the operations the view's paint runs ----
    // (CRoDocPlotRange.cpp, CRoDocRun.cpp, CRoDocSim.cpp, CRoDocCvFit.cpp)
    void ScanPlotRanges(int first, int end);
    void ScanFilePlotRanges(int first, int end);
    void DoRunExperiment(vnk::DrawSurface* pDC);
    void RunCvSimulation(vnk::DrawSurface* pDC);
    void EditMechanism(vnk::DrawSurface* pDC);
    void RunCvFit(vnk::DrawSurface* pDC);
    void OnMechanism();
    void TakeImpSimResult();
    // CV Simulate (CRoDocSim.cpp): the set-up of the document, the command and the result.
    vnk::sim::SimSetup SimSetupFromDocument() const;
    void OnCvSimulate();
    void FinishCvSimulation(const CCvSimulator& sim);
    // The edits of the Digital Simulation dialog back into the document.
    void TakeSimSetup(const vnk::sim::SimSetup& setup);
    // CV Fitting (CRoDocCvFit.cpp).
    void OnCvFitting();
    bool CvFitEnabled() const;
    bool HandCurveToFitter();
    // Points at the start of the present curve that come before the fitter's first
    // potential: 1 when the first reading was taken at Init E itself, as a run takes it
    // (the fitter's curve starts one sample interval into the sweep), else 0.
    int PointsBeforeFitStart() const;
    bool IsNewFitData() const;
    int FitCurveShown(vnk::DrawSurface* pDC);
    void TakeFitResult();
    void EndCvFit();
    // Approach-curve theory and fit of techniques 24 and 25 (CRoDocApproach.cpp).
    bool AskApproachParams();
    void SimulateApproach();
    void FitApproach();
    void FinishComputedCurve(bool fitResult);
    // Keeps in the data's offset float how far from Init E the first point x0 of a cyclic or
    // linear sweep lies, so that its file, which stores no potentials, rebuilds them as the
    // points were taken (a run's first reading, a simulation's first step).
    void KeepFirstPointOffset(float x0);
    float m_afEquilibriumConc[kSpeciesCount] = {};

    // ---- Circuit editor commands: toolbar 412, menus 414/415 (CRoDocCircuit.cpp) ----
    bool OnCircuitCommand(unsigned nID);
    bool HasCircuitCommand(unsigned nID) const;
    bool OnUpdateCircuitCommand(CCmdUI& ui);
    void LeaveStaleCircuitView();
    // Records a pending circuit command and runs it; refused codes only beep.
    void ApplyCircuitCommand(int code);
    // Executes what waits in the circuit object (commands, mouse and keys) and repaints.
    void RunCircuitPending();
    bool PromptImpFile(bool bOpen);
    void OnCircuitParam();
    void OnCircuitSimulate();
    void OnCircuitFitting();
    void OnCircuitExit();

    // ---- View: data files of overlay and parallel plots (CRoDocFileList.cpp,
    // CRoDocFilePlot.cpp) ----
    // Number of names in m_strFileList ('|'-separated; an entry without a folder takes the
    // folder of the last entry that had one).
    int32_t m_nFileCount = 0;
    // Takes the first name off m_strFileList into m_strFilePath; no file access.
    void NextSelectedFile();
    // Reads the next listed file into the data set and prepares its plotted arrays; 0 when
    // it cannot be read (the present data's data set is then unchanged).
    int ReadSelectedFile();
    // In an x-y plot: the next listed ".xy" file as the present data.
    int ReadSelectedXyFile();
    // bShowMessages: a failed linear polarisation window says so (not while a paint reads
    // the listed files, where the form falls back quietly).
    void PrepareFilePlotData(bool bShowMessages = true);
    // The linear sweep form's outcome of a preparation: plot mode, zero-current potential,
    // and a failed window's reset of the "Data:" choice (of the setup too for the present
    // data) with its message.
    void TakeSweepFormResult(const PlotDataState& s, bool bPresent, bool bShowMessage);
    // Records m_strFilePath in the overlay (0) or parallel (1) list, once.
    void AddCurrentFileToList(int list);
    void AddToOverlayList() { AddCurrentFileToList(0); }
    void AddToParallelList() { AddCurrentFileToList(1); }

    // ---- Graphics: overlay and parallel plots, their name lists, zoom (CRoDocGraphics.cpp) ----
    void OnOverlayPlots();
    void OnAddDataToOverlay();
    void OnParallelPlots();
    void OnAddDataToParallel();
    void OnReplotOverlay();
    void OnReplotParallel();
    void OnManageOverlay();
    void OnManageParallel();
    void OnZoomIn();
    // The overlay list for 0, the parallel list for 1, none for other values.
    std::vector<std::string>* GetPlotFileList(int list);
    // Drops listed files that are gone (with the missing-file report) and replots the rest.
    void ReplotFileList(int list);
    // The list editor on the overlay (0) or parallel (1) list; replots after OK.
    void ManageFileList(int list);
    // Without present data: the first selected file becomes the present data.
    bool LoadFirstSelectedFile();
    bool PlotFileStep(int32_t kind);
    void AddDataToFilePlot(int32_t kind, const char* title);

    // ---- Simulation engines ----
    CImpSim m_impSim;
    CCvFitter m_cvFitter;

    // ---- CV simulation options (kept in the settings file) ----
    int32_t m_bSimShowProfile = 1;
    int32_t m_bSimEquilibrium = 0;
    int32_t m_bSimDimensionless = 0;
    int32_t m_bShowErrors = 1;
    int32_t m_nMechanismPreset = 0;
    int32_t m_nSimSystem = 0;
    int32_t m_nSpecies = 2;
    int32_t m_nReactions = 1;
    int32_t m_bCircuitMode = 0;
    // The concentration-profile axes and the wait per step of the live simulation (edited in
    // the Digital Simulation dialog, not kept in the settings file).
    float m_fSimConcRange = 1.0f;
    float m_fSimDistRange = 1.0f;
    float m_fSimDelayLoop = 0.0f; // microseconds

    // ---- Simulation texts ----
    std::string m_strMechanism;
    std::string m_strLastFitData = "old";

    // ---- CV simulation parameters (kept in the settings file) and the fitter's twins ----
    float m_fSimTemperature = 25.0f;
    // The electrode area the set-up's currents are worked with. It goes with the mechanism
    // (the settings, the Digital Simulation dialog, a simulated data file) and stays when a
    // measured file brings its own Electrode Area for its current density.
    float m_fSimArea = 1.0f;
    float m_fSimResistance = 0.0f;
    float m_fSimCapacitance = 1.0f;
    float m_afReactionK1[kReactionLines] = {};
    float m_afReactionK2[kReactionLines] = {};
    float m_afReactionAlpha[kReactionLines] = {};
    float m_afSpeciesConc[kSpeciesCount] = {};
    float m_afSpeciesDiff[kSpeciesCount] = {};
    float m_fDataSimTemperature = 25.0f;
    float m_fDataSimResistance = 0.0f;
    float m_fDataSimCapacitance = 1.0f;
    float m_afDataReactionK1[kReactionLines] = {};
    float m_afDataReactionK2[kReactionLines] = {};
    float m_afDataReactionAlpha[kReactionLines] = {};
    float m_afDataSpeciesConc[kSpeciesCount] = {};
    float m_afDataSpeciesDiff[kSpeciesCount] = {};

    // ---- CV fit result ----
    double m_dFitError = 1e40;
    int32_t m_bHasFitCurve = 0;
    // The fitted constants per line (line 1 at index 1) and the fitted capacitance.
    float m_afFitKoKf[kReactionLines] = {};
    float m_afFitEoKb[kReactionLines] = {};
    float m_afFitAlpha[kReactionLines] = {};
    float m_fFitCapacitance = 0;
    // Probe approach theory: RG, current at infinite distance (A), substrate; the tip radius
    // is the parameter set's.
    float m_fTipRG = 5;
    float m_fApproachI0 = 1e-9f;
    int32_t m_nApproachSubstrate = 0;

    // ---- Inserted texts ----
    int32_t m_nTextCount = 0;
    int32_t m_anTextPlot[kInsertedTexts] = {};
    float m_afTextX[kInsertedTexts] = {};
    float m_afTextY[kInsertedTexts] = {};
    float m_afTextAngle[kInsertedTexts] = {};
    std::string m_astrStrings50[kInsertedTexts];

    // ---- Mechanism coding (kept in the settings file) ----
    uint8_t m_szSpecies[10] = {};
    uint8_t m_abReactions[112] = {};

    // ---- State flags ----
    int32_t m_bLinked = 0;
    int32_t m_bRunning = 0;
    int32_t m_bRunStarted = 0;
    int32_t m_bRunFailed = 0;
    int32_t m_bRunLinkLost = 0; // the last run lost the instrument (its points are kept)
    // The last run's word on a sweep interval other than the one set: a macro's series of
    // runs at the same interval is told once.
    std::string m_strIntervalTold;
    // A macro's sample interval as its line set it, before the parameter rules; 0 when the
    // run is asked at the interval the rules left.
    float m_fIntervalAsked = 0;
    int32_t m_bSimPending = 0;
    int32_t m_bSimStarted = 0;
    int32_t m_bPlotEnabled = 0;
    int32_t m_bZoomMode = 0;
    int32_t m_bReverseX = 0;
    int32_t m_bReverseY = 0;
    int32_t m_bManualResults = 0;
    int32_t m_bMacroStop = 0;
    int32_t m_bMacroActive = 0;
    int32_t m_bDataSaved = 1;
    // The present data come from a run whose readings went beyond the converter's full scale
    // (kept in memory only; a new run or an opened file sets it again).
    int32_t m_bDataClipped = 0;
    int32_t m_bTitleChanged = 0;
    int32_t m_bInternalDummyCell = 0;
    int32_t m_bToolbarShown = 1;
    int32_t m_bStatusBarShown = 1;
    int32_t m_bProbeStatusShown = 0;
    int32_t m_bWindowTitleSet = 0;
    int32_t& m_nPlotType = m_nPlotLayout; // the plot layout under its other name
    int32_t m_nPlotStyle = 0;
    int32_t m_bAutoRunMode = 0;
    int32_t m_bElectrode2 = 0;
    int32_t m_bHardwareVariant = 0;

    // ---- View result state reset by ResetResultFlags ----
    int32_t m_abMouseMode[4] = {};
    int32_t m_bXYPlotShown = 0;
    int32_t m_bCalibrationPlotShown = 0;
    int32_t m_bStdAdditionPlotShown = 0;
    int32_t m_bTimeDependencePlotShown = 0;
    int32_t m_bPeakParameterPlotShown = 0;
    int32_t m_bSemilogPlotShown = 0;
    int32_t m_bSpecialPlotShown = 0;
    int32_t m_bSpecialAnalysisShown = 0;

    // ---- Legend intervals (Color Selection "Interval" column) ----
    int32_t m_anLegendInterval[10] = {};

    // ---- Command options kept between uses of their dialogs ----
    int32_t m_bOverrideSmooth = 1;
    int32_t m_nSmoothMethod = 0;
    int32_t m_nSmoothPoints = 7; // least-squares window, odd 5..49
    float m_fSmoothCutoff = 30.0f;
    int32_t m_bOverrideDerivative = 1;
    int32_t m_nDerivOrder = 1;
    int32_t m_nDerivPointsIndex = 7;
    int32_t m_bOverrideIntegration = 1;
    // The history flag a transform shown without override set on the present data alone
    // (-1: none): the next replot gives it back the working data's value.
    int32_t m_nShownHistory = -1;
    int32_t m_bOverrideSemiInteg = 1;
    int32_t m_bOverrideInterpolation = 1;
    int32_t m_bOverrideBaselineCorr = 1;
    // The sweep segments a drawn baseline corrected, one bit each from segment 1: in the
    // working data (kept until they are replaced) and in the present data (rebuilt from the
    // working data's), named beside the plot.
    int32_t m_nBaselineCorrSegments = 0, m_nDataBaselineCorrSegments = 0;
    int32_t m_bOverridePointRemove = 1;
    int32_t m_bOverridePointModify = 1;
    int32_t m_bOverrideBackground = 1;
    int32_t m_bOverrideAveraging = 1;
    int32_t m_bOverrideSpectrum = 1;
    int32_t m_nSemiOrder = 0;
    int32_t m_nInterpolationDensity = 2;
    int32_t m_bOverrideMath = 1;
    int32_t m_nMathOperation = 0;
    int32_t m_nMathArray = 1;
    float m_fMathAdd = 0.0f;
    float m_fMathSub = 0.0f;
    float m_fMathMul = 1.0f;
    float m_fMathDiv = 1.0f;
    int32_t m_nBaselineOrders = 6;
    float m_fRpWindow = 0.03f;
    float m_fTafelRange = 0.06f;

    // ---- DataProc menu (CRoDocDataProc.cpp, CRoDocBaseline.cpp, CRoDocPointEdit.cpp,
    // CRoDocBackground.cpp, CRoDocMathOp.cpp) ----
    void OnSmooth();
    void OnDerivatives();
    void OnIntegration();
    void OnSemiintegAndSemideriv();
    void OnInterpolation();
    void OnBaselineFitting();
    void OnLinearBaselineCorrection();
    void OnDataPointRemoving();
    void OnDataPointModifying();
    // A point the user moved in point-modify mode (m_pfDataY[i], as the curve is shown)
    // written back to the stored curve in its stored form.
    void StoreModifiedPoint(int32_t i);
    void OnBackgroundSubtraction();
    void OnSignalAveraging();
    void OnMathematicalOperation();
    void OnFourierSpectrum();
    // The time per point a DataProc step works with (sweeps: interval over scan rate).
    float DataProcInterval() const;
    // The end every DataProc command shares: result flags reset, with override the title,
    // the history flag (index into m_abProcessed, -1 none) and a rebuilt plot; then
    // "No data available." or a redraw.
    void FinishDataProc(bool bOverride, const char* title, int nHistory);
    // The same end without the redraw, for the steps whose result is points of their own
    // (bNewPoints: interpolation, the spectrum): with override the setup first follows the
    // data and the history flag is the working set's only. False after "No data available.".
    bool EndDataProc(bool bOverride, const char* title, int nHistory, bool bNewPoints);
    // Proposes the baseline windows from the working data (kept when unchanged).
    void ProposeBaselineWindows();
    // The present data of one curve for the baseline commands.
    void PrepareOneCurvePlot();
    // Curves of N points the Y array holds one after the other (1, 2 or 3 by technique).
    static int DataCurves(int32_t nTechnique);
    // Values compared and combined with data files: the curves of the technique.
    int32_t CombinedPoints() const;
    float m_afBaselineWindow[10] = {};
    int32_t m_nBaselineAlgorithm = 0;
    int32_t m_nBaselineAction = 0;
    // The drawn-baseline mode and the point-modify selection are the view state's
    // (m_bBaselineCorrMode, m_nModifySelection).

    // ---- Analysis menu: calibration curve and standard addition (CRoDocAnalysis.cpp) ----
    void OnCalibrationCurve();
    void OnStandardAddition();
    // The dialog of the rows, then on "&Plot" the rows as an x-y plot with their line.
    void PlotRows(ERowsKind kind);
    // Graphics > X-Y Plot: a typed or read x-y table as the present data.
    void OnXYPlot();
    std::string m_strXYData, m_strXYXTitle, m_strXYXUnit, m_strXYYTitle, m_strXYYUnit;
    std::string m_strXYHeader, m_strXYNote;
    int32_t m_bRegressionLine = 0;

    // ---- Analysis: data file report and time dependence (CRoDocAnalysisReports.cpp) ----
    void OnDataFileReport();
    void OnTimeDependence();

    // ---- Graphics: peak parameter, semilog and polarization resistance plots
    // (CRoDocDerivedPlots.cpp) ----
    void OnPeakParameterPlot();
    void OnSemilogPlot();
    void OnSpecialPlots();
    // A derived x-y table as the present data (titles null: left as they are), the result
    // flags reset; the caller sets its plot flag.
    void ShowDerivedPlot(const std::vector<float>& x, const std::vector<float>& y,
                         const std::string titles[4]);
    int32_t m_bPeakParamFit = 1;
    float m_fPeakParamEFrom = 0, m_fPeakParamETo = 0;
    int32_t m_nPeakParamPlotType = 1;
    int32_t m_bPeakParamTwoEs = 0;
    std::vector<std::string> m_astrPeakParamFiles;
    int32_t m_nSelectedFiles = 0;
    float m_fFileScanRate = 0, m_fFileRdeRate = 0;
    int32_t m_nFileTechnique = 0;
    float m_fFoundPeakPotential = 0, m_fFoundPeakCurrent = 0;
    int32_t m_bSemilogFit = 1;
    float m_fSemilogEFrom = 0, m_fSemilogETo = 0;

    // ---- Analysis: corrosion rate (CRoDocCorrosion.cpp) ----
    void OnSpecialAnalysis();
    int32_t m_nCorrSegment = 0;
    float m_fCorrEquilibriumE = 0;
    float m_fCathodicRangeStart = 0, m_fCathodicRangeEnd = 0;
    float m_fAnodicRangeStart = 0, m_fAnodicRangeEnd = 0;
    float m_fCorrFormulaWeight = 0, m_fCorrElectrons = 0, m_fCorrDensity = 0;
    int32_t m_bFixCathodicRange = 0, m_bFixAnodicRange = 0;
    float m_fCathodicTafelSlope = 0, m_fAnodicTafelSlope = 0;
    float m_fCathodicIntercept = 0, m_fAnodicIntercept = 0;
    float m_fPolarizationR = 0, m_fCorrosionCurrent = 0;
    float m_fCorrRateMilYear = 0, m_fCorrRateAngsMin = 0, m_fCorrRateGramHour = 0;

    // ---- Piezo watch of the idle hook ----
    float m_fLastPiezoX = 0.0f;
    float m_fLastPiezoY = 0.0f;
    float m_fLastPiezoZ = 0.0f;
    uint32_t m_dwPiezoXSince = 0;
    uint32_t m_dwPiezoYSince = 0;
    uint32_t m_dwPiezoZSince = 0;
    uint32_t m_dwPiezoElapsed = 0;

    // ---- Circuit copy kept with data files: node and wire counts, 21 element records of
    // 216 bytes (54 int32: kind, x, y, ...) and 41 wire records of 180 bytes (45 int32) ----
    static constexpr int kCircuitElements = 21;
    static constexpr int kCircuitElementWords = 54;
    static constexpr int kCircuitWires = 41;
    static constexpr int kCircuitWireWords = 45;
    int32_t m_nCircuitNodes = 2;
    int32_t m_nCircuitWires = 0;
    int32_t m_anCircuitElements[kCircuitElements][kCircuitElementWords] = {};
    int32_t m_anCircuitWireRecords[kCircuitWires][kCircuitWireWords] = {};

    // ---- Data arrays: g_nDataLength floats each, allocated once by the constructor ----
    float* m_pfX = nullptr;
    float* m_pfY = nullptr;
    float* m_pfY2 = nullptr;
    float* m_pfDataX = nullptr;
    float* m_pfDataY = nullptr;
    float* m_pfDataY2 = nullptr;
    // Images of 512 by 512 floats, row by row.
    float* m_pfImage = nullptr;
    float* m_pfDataImage = nullptr;
    float* m_pfImage2 = nullptr;
    float* m_pfDataImage2 = nullptr;
    // Points per data array of this document (g_nDataLength when it was constructed).
    int32_t m_nArrayLength = 0;

    // ---- Strings and files ----
    std::string m_strDataTitle;
    std::string m_strSaveFileName;
    std::string m_strFilePath;
    std::string m_strSelectedPath;
    std::string m_strFileList;
    std::string m_strFileFolder;
    std::string m_strMacroLine;
    std::string m_strFileFilter;
    std::string m_strFileDialogTitle;
    std::string m_strTextFileName;
    // Full name of the settings file found or written (WriteConfig(false) rewrites it).
    std::string m_szConfigPath;

    // ---- Three-dimensional plot state ----
    int32_t m_bShowVtkImage = 0;
    int32_t m_bShowVtkZplot = 0;
    // Counts of the times each 3D plot was asked for (a data load or Graph Options with the
    // plot on): a view that could not make a pipeline tries again only at a new request.
    int32_t m_n3DImageRequests = 0;
    int32_t m_n3DZplotRequests = 0;
    int32_t m_b3DColor = 1;
    int32_t m_b3DGridlines = 0;
    int32_t m_b3DTriangulate = 0;
    int32_t m_b3DYScale = 0;
    int32_t m_b3DSmoothing = 0;
    int32_t m_b3DGlasses = 0;
    float m_f3DZScale = 1.0f;
    int32_t m_n3DAxes = 3;
    int32_t m_b3DProjectionsOnly = 0;
    int32_t m_iVtkZplotType = 0;
    int32_t m_iVtkZplotTypeApplied = -1;
    int32_t m_n3DImageZData = -1; // the Z-data selection the image source was built for
    plot3d::SImageGrid m_grid3D;  // the image grid the image source was built from
    std::unique_ptr<C3DSources> m_p3DSources;

    // ---- Settings paths ----
    std::string m_strConfigFile;        // <program folder>/<program>.cfg
    std::string m_strConfigFile2;       // a second candidate (the per-user folder)
    std::string m_strSecmLocalFile;     // <program folder>/secm.cfg
    std::string m_strSecmPreferredFile; // "c:\vnk\secm.cfg" on this machine

    // ---- File lists ----
    std::vector<std::string> m_astrOverlayFiles;
    std::vector<std::string> m_astrParallelFiles;

    // ---- Parameter editor (params): values it exchanges beyond the parameter sets ----
    int32_t m_nApproachSpeed = 0;       // probe approach speed: 0 normal, 1 fast
    int32_t m_bSmplSimulation = 1;      // sampling scheme "Simulation"
    int32_t m_anBandSensIndex[11] = {}; // impedance sensitivity per band; [1] = m_nImpSensIndex
    float m_fXTiltRatio = 0;            // probe scan tilt ratios
    float m_fYTiltRatio = 0;

private:
    int RunEngine(CRunEngine& engine, vnk::DrawSurface* pDC);
    void ApplyRunIncrements();
    bool ApplyOpenCircuitPotential();
    void CheckAccessory(CInstrumentCommand& command);
    void SetParameterDefaults();
    bool AllocateArrays();
    void CopyFileArraysToData(const CDataFile& file, bool images);
    void FreeArrays();
    void ResetCircuitCopy();

    // Zero pages until written: a document costs the memory of the data it holds.
    std::unique_ptr<vnk::ZeroedFloats> m_aArrays[6];
    std::unique_ptr<vnk::ZeroedFloats> m_aImages[4];
    int32_t m_bAllocated = 0;
};
