// Every setup value the retrieve file's header carries comes back by Retrieve: the document's
// values go to a run engine, the engine writes the header as a run does, and both the Retrieve
// command and a new document's start-up Retrieve give each value back unchanged.
#include "document/CRoDoc.h"
#include "document/TechniqueId.h"
#include "platform/Paths.h"
#include "run/CRunEngine.h"
#include "settings/ProcessGlobals.h"
#include "settings/SettingsGlobals.h"
#include "support/FreshSettings.h"
#include "support/KilledRun.h"
#include "support/PromptRecorder.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace {

using vnk::test::FreshSettings;
using vnk::test::PromptRecorder;
using vnk::test::TempFolder;

// One header-carried setup value: its field, the document member and a value unlike the
// member's default.
struct SCarried {
    int field;
    const char* name;
    // Gives the member's address inside the document passed in, so one table serves the source and
    // both retrieved documents. The type is lost in void*, and only the alternative held by value
    // tells how to read it.
    std::function<void*(CRoDoc&)> place;
    // The alternative held must match the member's real type, since Put and ExpectAll cast the
    // address to it. A float member entered as an integer would be written and compared as the
    // wrong type.
    std::variant<int32_t, float> value;
};

// The member's text is both the label in failure messages and the expression in the lambda, so
// array elements such as m_anFilter[0] work too. The int32_t cast selects the variant's
// alternative.
#define VNK_INT(n, member, v)                                                                      \
    {                                                                                              \
        n, #member, [](CRoDoc& d) -> void* { return &d.member; }, int32_t(v)                       \
    }
// The cast rounds a literal such as 0.003 to float once, here. The value put in and the value
// expected are then the same float, and exact comparison is possible.
#define VNK_FLT(n, member, v)                                                                      \
    {                                                                                              \
        n, #member, [](CRoDoc& d) -> void* { return &d.member; }, float(v)                         \
    }

// Fields 13, 16, 24, 25, 44, 47, 53, 58-61, 100, 112, 138, 139 and 158-161 hold no setup value
// at the start of a run (the record width, values the run computes, constants); 38 and 45,
// the sensitivity indices, follow the sensitivities that Retrieve snaps to the scale.
const std::vector<SCarried>& Carried()
{
    // Built on the first call and kept, so the returned reference stays valid. Elements of one
    // array get different values, so that two swapped fields show up. Header order doesn't always
    // follow the array index: m_afStepE[1] is field 115, while m_afStepE[0] is field 120. A new
    // entry must take its number from the header, not from its neighbours.
    static const std::vector<SCarried> table = {
        VNK_INT(9, m_bPolarographic, 1),
        VNK_INT(10, m_bDepositionEOn, 1),
        VNK_INT(11, m_bPrecondOn, 1),
        VNK_INT(12, m_bAutoSens, 1),
        VNK_INT(14, m_bE2On, 1),
        VNK_INT(15, m_bI2On, 1),
        VNK_INT(17, m_bE2Scan, 1),
        VNK_INT(18, m_bE2DiffScan, 1),
        VNK_INT(19, m_bOpenCircuit, 1),
        VNK_INT(20, m_bOpenCircuit2, 1),
        VNK_INT(21, m_bAuxRecording, 1),
        VNK_INT(22, m_bFullCycle, 1),
        VNK_INT(23, m_bFinalEEnabled, 1),
        VNK_INT(26, m_bOcpAsCenter, 1),
        VNK_INT(27, m_bQuietEOn, 1),
        VNK_INT(39, m_anFilter[0], 2),
        VNK_INT(40, m_anFilter[1], 3),
        VNK_INT(41, m_anFilter[2], 4),
        VNK_INT(42, m_anFilter[3], 5),
        VNK_INT(43, m_anFilter[4], 6),
        VNK_INT(46, m_nSwitchPolarity, 1),
        VNK_INT(48, m_nPlotChannel, 1),
        VNK_INT(49, m_bXLongDirection, 1),
        VNK_INT(50, m_nProbeMode, 2),
        VNK_INT(51, m_nEditorValue1, 7),
        VNK_INT(52, m_nScanDirection, 1),
        VNK_INT(54, m_anPointsPerDecade[6], 11),
        VNK_INT(55, m_anPointsPerDecade[7], 12),
        VNK_INT(56, m_anPointsPerDecade[8], 13),
        VNK_INT(57, m_anPointsPerDecade[9], 14),
        VNK_FLT(68, m_fInitE, 0.125),
        VNK_FLT(69, m_fSecondE, 0.25),
        VNK_FLT(70, m_fDiffE, 0.0625),
        VNK_FLT(71, m_fFinalE, -0.375),
        VNK_FLT(72, m_fHighE, 0.75),
        VNK_FLT(73, m_fLowE, -0.625),
        VNK_FLT(74, m_fScanRate, 0.375),
        VNK_FLT(75, m_fIncrE, 0.003),
        VNK_FLT(76, m_fInitPN, 1),
        VNK_FLT(77, m_fSegments, 6),
        VNK_FLT(78, m_fSampleInterval, 0.004),
        VNK_FLT(80, m_fSensitivity, 1e-5),
        VNK_FLT(81, m_fQuietTime, 3.5),
        VNK_FLT(82, m_fPulseWidth, 0.07),
        VNK_FLT(83, m_fSampleWidth, 0.03),
        VNK_FLT(84, m_fRunTime, 123),
        VNK_FLT(85, m_fPulsePeriod, 0.6),
        VNK_FLT(86, m_fAmplitude, 0.055),
        VNK_FLT(87, m_fFrequency, 17),
        VNK_FLT(88, m_fPhase, 33),
        VNK_FLT(89, m_fDepositionE, -0.9),
        VNK_FLT(90, m_fDepositionTime, 45),
        VNK_FLT(91, m_fLowFreq, 0.3),
        VNK_FLT(92, m_fHighFreq, 25000),
        VNK_FLT(93, m_fImpEditorValue, 19),
        VNK_FLT(94, m_fMeasTime, 2.5),
        VNK_FLT(95, m_afCycles2[0], 21),
        VNK_FLT(96, m_afCycles2[1], 22),
        VNK_FLT(97, m_afCycles2[2], 23),
        VNK_FLT(98, m_afCycles2[3], 24),
        VNK_FLT(99, m_afCycles2[4], 25),
        VNK_FLT(101, m_fRdeRate, 900),
        VNK_FLT(102, m_fCurrent, 2e-4),
        VNK_FLT(103, m_fEndCurrentRatio, 7.5),
        VNK_FLT(104, m_fPrecondE[0], 0.11),
        VNK_FLT(105, m_fPrecondE[1], 0.12),
        VNK_FLT(106, m_fPrecondE[2], 0.13),
        VNK_FLT(107, m_fPrecondT[0], 1.5),
        VNK_FLT(108, m_fPrecondT[1], 2.5),
        VNK_FLT(109, m_fPrecondT[2], 3.5),
        VNK_FLT(110, m_fPreelectrolysisE, -0.45),
        VNK_FLT(111, m_fHoldTime, 8),
        VNK_FLT(113, m_fSweepSegments, 5),
        VNK_FLT(114, m_fAnodicCurrent, -3e-4),
        VNK_FLT(115, m_afStepE[1], 0.21),
        VNK_FLT(116, m_fSens2, 1e-6),
        VNK_FLT(117, m_afStepTime[0], 0.31),
        VNK_FLT(118, m_afStepTime[1], 0.32),
        VNK_FLT(119, m_fQuietE, -0.15),
        VNK_FLT(120, m_afStepE[0], 0.2),
        VNK_FLT(121, m_afStepE[2], 0.22),
        VNK_FLT(122, m_afStepE[3], 0.23),
        VNK_FLT(123, m_afStepE[4], 0.24),
        VNK_FLT(124, m_afStepE[5], 0.25),
        VNK_FLT(125, m_afStepTime[2], 0.33),
        VNK_FLT(126, m_afStepTime[3], 0.34),
        VNK_FLT(127, m_afStepTime[4], 0.35),
        VNK_FLT(128, m_afStepTime[5], 0.36),
        VNK_FLT(129, m_fPulseWidth2, 0.09),
        VNK_FLT(130, m_fProbeE, 0.41),
        VNK_FLT(131, m_fSubstrateE, -0.42),
        VNK_FLT(132, m_fIncrDist, 2.5),
        VNK_FLT(133, m_fIncrTime, 0.05),
        VNK_FLT(134, m_fXDist, 60),
        VNK_FLT(135, m_fYDist, 70),
        VNK_FLT(136, m_fMaxIncr, 1.5),
        VNK_FLT(137, m_fTipRadius, 12.5),
        VNK_FLT(140, m_afSweepStartE[0], 0.51),
        VNK_FLT(141, m_afSweepStartE[1], 0.52),
        VNK_FLT(142, m_afSweepStartE[2], 0.53),
        VNK_FLT(143, m_afSweepStartE[3], 0.54),
        VNK_FLT(144, m_afSweepStartE[4], 0.55),
        VNK_FLT(145, m_afSweepStartE[5], 0.56),
        VNK_FLT(146, m_afSweepEndE[0], -0.51),
        VNK_FLT(147, m_afSweepEndE[1], -0.52),
        VNK_FLT(148, m_afSweepEndE[2], -0.53),
        VNK_FLT(149, m_afSweepEndE[3], -0.54),
        VNK_FLT(150, m_afSweepEndE[4], -0.55),
        VNK_FLT(151, m_afSweepEndE[5], -0.56),
        VNK_FLT(152, m_afSweepRate[0], 0.61),
        VNK_FLT(153, m_afSweepRate[1], 0.62),
        VNK_FLT(154, m_afSweepRate[2], 0.63),
        VNK_FLT(155, m_afSweepRate[3], 0.64),
        VNK_FLT(156, m_afSweepRate[4], 0.65),
        VNK_FLT(157, m_afSweepRate[5], 0.66),
    };
    return table;
}
#undef VNK_INT
#undef VNK_FLT

// Writes straight into the member, past any setter or range check, so the values in the table must
// be ones that Retrieve gives back unchanged.
void Put(CRoDoc& d, const SCarried& c)
{
    if (auto* i = std::get_if<int32_t>(&c.value)) *static_cast<int32_t*>(c.place(d)) = *i;
    else *static_cast<float*>(c.place(d)) = std::get<float>(c.value);
}

// Compares exactly, floats included, because the values should pass through the file as they are.
// The checks are EXPECT, not ASSERT, so one run reports each field that differs, with the trace
// giving its number and member name.
void ExpectAll(CRoDoc& d)
{
    for (const SCarried& c : Carried()) {
        SCOPED_TRACE(std::to_string(c.field) + " " + c.name);
        if (auto* i = std::get_if<int32_t>(&c.value))
            EXPECT_EQ(*static_cast<int32_t*>(c.place(d)), *i);
        else EXPECT_EQ(*static_cast<float*>(c.place(d)), std::get<float>(c.value));
    }
}

class RetrieveHeader : public ::testing::Test {
protected:
    // GoogleTest builds the fixture's members before SetUp and destroys them after TearDown, so
    // the folder and the prompt recorder exist during both calls. The call in TearDown matters
    // because the test switches on a global option and writes it to the settings file.
    void SetUp() override { FreshSettings(); }
    void TearDown() override { FreshSettings(); }
    TempFolder folder;
    PromptRecorder boxes;
};

TEST_F(RetrieveHeader, EverySetupValueOfTheHeaderComesBackByCommandAndAtStartUp)
{
    {
        // The source document and the engine live only in this block. Once it closes, the
        // documents below can't take the values from either object, only from what was left
        // behind, such as the file.
        CRoDoc source;
        ASSERT_TRUE(source.IsUsable());
        for (const SCarried& c : Carried()) Put(source, c);
        // The technique isn't in the table, so it is set by hand, here and again on the engine
        // after the copy.
        source.m_nTechnique = TECH_CV;
        auto engine = std::make_unique<CRunEngine>();
        CRunEngine& e = *engine;
        // The values must reach the engine before WriteRetrieveHeader, which writes what the
        // engine holds at that moment.
        source.CopyParamsToEngine(e);
        e.m_nTechnique = TECH_CV;
        // Must agree with the three floats written per point below. With another width the same
        // bytes would divide into a different number of records.
        e.m_nRecordFloats = 3; // potential, current, second current
        // The run's file: the header, then the records of the points.
        e.m_fileLog = std::fopen(vnk::SettingsFile(".tmp").c_str(), "wb");
        ASSERT_NE(e.m_fileLog, nullptr);
        // The test opens the file itself, so it also sets the engine's mark that the log is open.
        e.m_bLogOpen = 1;
        // Comes before the loop because the records follow the header in the file. No point exists
        // yet, and nothing here tells the engine how many will come.
        e.WriteRetrieveHeader();
        // Twenty records of three 4-byte floats, 240 bytes in all. The count of 20 expected after
        // Retrieve has to come from these records.
        for (int k = 0; k < 20; ++k) {
            const float rec[3] = {0.01f * float(k), 1e-6f * float(k), 2e-6f * float(k)};
            std::fwrite(rec, 4, 3, e.m_fileLog);
        }
        std::fclose(e.m_fileLog);
        // The file was closed directly, so the pointer and the mark are cleared by hand. Otherwise
        // the engine would still hold a closed file when it is destroyed at the end of the block.
        e.m_fileLog = nullptr;
        e.m_bLogOpen = 0;
    }

    CRoDoc doc;
    ASSERT_TRUE(doc.IsUsable());
    // Drops any box recorded so far, so the check after OnRetrieve sees only what the command
    // itself shows.
    boxes.Clear();
    doc.OnRetrieve();
    // The streamed text is evaluated only when the assertion fails, and then the list holds at
    // least one entry, so front() is never called on an empty list.
    ASSERT_TRUE(boxes.Texts().empty()) << boxes.Texts().front();
    // A fatal check: without the 20 points nothing was retrieved, and ExpectAll would only add a
    // long list of failures that say nothing new.
    ASSERT_EQ(doc.m_nPoints, 20);
    ExpectAll(doc);
    // The run's record width is no value of the data: the reserved word stays clear.
    EXPECT_EQ(doc.m_nInfoReserved1, 0);

    // Start-up after that run was killed: the first document retrieves it by itself while the
    // option is on.
    {
        // Order matters here. The option is set after the constructor, which reads the settings
        // file and could replace it, and WriteConfig then stores it for the next document. This
        // document is also built before the run is left under way, so it isn't the one that
        // retrieves.
        CRoDoc plain;
        g_bRetrieveEnabled = 1; // kept in the settings file the new document reads
        plain.WriteConfig(false);
    }
    // Has to come after the option is stored and before the next document is built, because that
    // constructor is where the retrieve at start-up takes place.
    vnk::test::LeaveRunUnderWay();
    // OnRetrieve isn't called on this document. The points and the setup values must be there as
    // soon as the constructor returns.
    auto fresh = std::make_unique<CRoDoc>();
    ASSERT_EQ(fresh->m_nPoints, 20);
    ExpectAll(*fresh);
    EXPECT_EQ(fresh->m_nInfoReserved1, 0);
}

} // namespace
