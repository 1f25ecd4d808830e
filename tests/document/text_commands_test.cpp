// The text and multi-file commands of the document, headless: Save As text and CSV read back
// through Import Text File, Convert to Text over a selection with an unreadable file, Delete
// of exactly the picked files, List Data File and Data Information texts.
#include "datafile/CDataFile.h"
#include "datafile/DataFileDialogs.h"
#include "document/CRoDoc.h"
#include "document/CommandIds.h"
#include "document/TechniqueId.h"
#include "document/TextDialogs.h"
#include "platform/LittleEndian.h"
#include "platform/Paths.h"
#include "settings/ProcessGlobals.h"
#include "settings/SettingsGlobals.h"
#include "support/FreshSettings.h"
#include "support/PromptRecorder.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <memory>
#include <sstream>

namespace {

using vnk::test::FreshSettings;
using vnk::test::PromptRecorder;
using vnk::test::TempFolder;

// Lower-cases a path for comparison, because the converted text and the listing are expected to
// carry the file's path in lower case whatever the temporary folder is called.
std::string ToLower(std::string s)
{
    // The cast matters for bytes above 127: where char is signed they are negative, and
    // std::tolower is defined only for unsigned char values and EOF.
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Reads the whole file as it lies on disk. Binary mode keeps "\r\n" visible to the line-end
// checks, and a file that can not be opened comes back as an empty string, so a caller has to test
// for that itself.
std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Answers every file dialog with the given paths (and the filter index of the extension).
class ScriptedDialogs {
public:
    // The responder keeps a pointer to this object, so the object must stay in place until its
    // destructor runs. The paths and the filter are copied into the responder, and the same answer
    // is given however often a command asks.
    explicit ScriptedDialogs(std::vector<std::string> paths, int filter = 1)
    {
        m_old = DataFileDialogs::SetResponder([this, paths, filter](const SFileDialogRequest& r) {
            requests.push_back(r);
            SFileDialogResult res;
            res.bOk = true;
            res.paths = paths;
            res.nFilterIndex = filter;
            return res;
        });
    }
    // Puts back the responder found at construction. Instances may therefore overlap, provided
    // they end in reverse order, as locals of one scope do.
    ~ScriptedDialogs() { DataFileDialogs::SetResponder(m_old); }
    // The dialogs asked for, in order, so that a test can check the title and the multiple
    // selection a command requested.
    std::vector<SFileDialogRequest> requests;

private:
    DataFileDialogs::Responder m_old;
};

// Stands in for the text dialogs while it lives: it installs itself, remembers the previous
// instance and reinstalls that one at the end. Listings pile up in order, while the Data
// Information texts are overwritten by the latest call.
class RecordingTextDialogs : public CTextDialogs {
public:
    RecordingTextDialogs() : m_old(CTextDialogs::Install(this)) {}
    ~RecordingTextDialogs() override { CTextDialogs::Install(m_old); }
    void ShowListing(const std::string& text) override { listings.push_back(text); }
    void ShowDataInfo(const SDataInfoTexts& t) override { info = t; }
    std::vector<std::string> listings;
    SDataInfoTexts info;

private:
    CTextDialogs* m_old;
};

class TextCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The settings are put in place before the document is constructed, so a constructor that
        // reads them finds the same values in each test.
        FreshSettings();
        g_nDataLengthSetting = 0;
        doc = std::make_unique<CRoDoc>();
        ASSERT_TRUE(doc->IsUsable());
        // Drops whatever the construction prompted; the tests below compare the complete list of
        // messages and would otherwise count those too.
        boxes.Clear();
    }
    // A CV of 60 points in the working and present arrays.
    void Acquire(CRoDoc& d)
    {
        d.m_nTechnique = TECH_CV;
        d.m_strInfo[0] = "CV";
        d.m_strInfo[1] = "Cyclic Voltammetry";
        d.m_nPoints = 60;
        d.m_nFirstPoint = 0;
        d.m_nLastPoint = 60;
        d.m_fInitE = 0.3f;
        d.m_fHighE = 0.3f;
        d.m_fLowE = -0.3f;
        d.m_fInitPN = 0;
        d.m_fSampleInterval = 0.01f;
        d.m_fScanRate = 0.1f;
        d.m_fSegments = 1;
        d.m_anDateTime[0] = 2026;
        d.m_anDateTime[1] = 12;
        d.m_anDateTime[2] = 15;
        // X falls from 0.3 in steps of 0.01 to -0.29 at i = 59. Y repeats 1e-6 to 7e-6 with a
        // period of seven, so a shifted or lost point shows: Y[3] is 4e-6, and Y[7] is 1e-6 again.
        for (int i = 0; i < 60; ++i) {
            d.m_pfX[i] = 0.3f - 0.01f * float(i);
            d.m_pfY[i] = 1e-6f * float(i % 7 + 1);
        }
        // Comes after the setup fields and the points are filled in, since it passes them on to
        // the present data, which the tests read through the m_nData and m_pfData members.
        d.CopySetupToData();
        d.PreparePlotData();
    }
    // A data file saved from a document.
    std::string SaveFile(const std::string& name)
    {
        // Uses a document of its own, so making a file leaves the fixture's document alone. The
        // save is checked with EXPECT because a fatal gtest assertion can not be used in a
        // function that returns a value.
        CRoDoc d;
        Acquire(d);
        const std::string path = folder.File(name);
        EXPECT_TRUE(d.OnSaveDocument(path));
        return path;
    }
    // Members are destroyed in reverse order: the document goes first, while prompts are still
    // recorded and the folder still exists.
    TempFolder folder;
    PromptRecorder boxes;
    std::unique_ptr<CRoDoc> doc;
};

} // namespace

TEST_F(TextCommands, SaveAsTextAndCsvImportBackTheSamePoints)
{
    for (const char* ext : {"txt", "csv"}) {
        SCOPED_TRACE(ext);
        Acquire(*doc);
        g_nTextSeparator = 1; // tab; the CSV form writes commas whatever the setting
        const std::string path = folder.File(std::string("run1.") + ext);
        {
            // The filter index has to agree with the extension: 2 goes with .txt and 3 with .csv.
            // The block ends the scripted answers before the file is read back.
            ScriptedDialogs dialogs({path}, std::string(ext) == "txt" ? 2 : 3);
            doc->m_nSaveMode = 0;
            ASSERT_EQ(doc->SaveData(), 1);
        }
        const std::string text = ReadText(path);
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(text.find("\r\n") != std::string::npos, true);
        // The first potential, 0.3, is written with three decimals, and the character after it
        // tells the separator: a tab in the .txt form, a comma and a blank in the .csv form.
        EXPECT_EQ(text.find("0.300\t") != std::string::npos, std::string(ext) == "txt");
        EXPECT_EQ(text.find("0.300, ") != std::string::npos, std::string(ext) == "csv");
        // Writing commas for the CSV form must not leave the user's separator setting changed.
        EXPECT_EQ(g_nTextSeparator, 1);
        // Saving as text also leaves the binary file of the same stem beside the text.
        EXPECT_TRUE(vnk::FileExists(folder.File("run1.bin")));

        // A second document does the reading, so the points compared below can have come only from
        // the file.
        CRoDoc other;
        boxes.Clear();
        ASSERT_TRUE(other.OnOpenDocument(path));
        EXPECT_TRUE(boxes.Texts().empty());
        EXPECT_EQ(other.m_nDataTechnique, TECH_CV);
        EXPECT_EQ(other.m_nDataPoints, 60);
        for (int i = 0; i < 60; ++i) {
            // The tolerances follow the printed digits: three decimals of potential round by at
            // most 5e-4, and a current such as 4.000e-6 has its last digit at 1e-9.
            EXPECT_NEAR(other.m_pfDataX[i], doc->m_pfX[i], 5e-4);
            EXPECT_NEAR(other.m_pfDataY[i], doc->m_pfY[i], 1e-9);
        }
        // Imported points count as not yet saved, and the title keeps the text file's full name
        // with its extension.
        EXPECT_EQ(other.m_bDataSaved, 0);
        EXPECT_EQ(other.m_strDataTitle, std::string("run1.") + ext);
    }
}

TEST_F(TextCommands, ImportTextFileRefusesADamagedFileAndKeepsThePresentData)
{
    Acquire(*doc);
    const std::string path = folder.File("broken.txt");
    // The bytes 1 and 2 are control characters, which is what makes the reader refuse the file as
    // text; the letters and the line end alone would not.
    ASSERT_TRUE(vnk::WriteFileBytes(path, {'\x01', '\x02', 'x', '\n', 'y'}));
    ScriptedDialogs dialogs({path});
    doc->OnCommand(ID_IMPORT_TEXT);
    EXPECT_EQ(boxes.Texts(),
              std::vector<std::string>{std::string(DataFileErrorText(DFE_NOT_PROPER_TEXT)) +
                                       "\n\nbroken.txt is not a text file: it holds bytes "
                                       "that no text has."});
    // The refused import must leave the earlier points in place: 60 of them, with Y[3] = 1e-6 * (3
    // + 1) = 4e-6.
    EXPECT_EQ(doc->m_nDataPoints, 60);
    EXPECT_FLOAT_EQ(doc->m_pfDataY[3], 4e-6f);

    boxes.Clear();
    // Takes over from the first responder, which is still installed. No notes.dat is created, so
    // the expected message depends on the extension alone and not on the file's contents.
    ScriptedDialogs other({folder.File("notes.dat")});
    doc->OnCommand(ID_IMPORT_TEXT);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"File must have a .txt or .csv extension."});
}

TEST_F(TextCommands, ConvertToTextWritesOneFilePerReadableFileAndSkipsTheUnreadable)
{
    // The inner dot tests how the name is formed: only the last extension is replaced, so
    // run.1.bin becomes run.1.txt and not run.txt.
    const std::string a = SaveFile("run.1.bin");
    const std::string b = SaveFile("b.bin");
    const std::string bad = folder.File("bad.bin");
    ASSERT_TRUE(vnk::WriteFileBytes(bad, {1, 2, 3, 4, 5}));
    Acquire(*doc);
    // A marker title, different from any file name used here, to show afterwards that converting
    // did not load a file over the present data.
    doc->m_strDataTitle = "present";
    boxes.Clear();
    // The damaged file stands between the two good ones, so b.txt can appear only if the
    // conversion goes on after a failure.
    ScriptedDialogs dialogs({a, bad, b});
    doc->OnCommand(ID_CONVERT_TO_TEXT);
    EXPECT_TRUE(vnk::FileExists(folder.File("run.1.txt")));
    EXPECT_TRUE(vnk::FileExists(folder.File("b.txt")));
    EXPECT_FALSE(vnk::FileExists(folder.File("bad.txt")));
    ASSERT_EQ(boxes.Texts().size(), 1u); // the reader's message for the damaged file
    EXPECT_EQ(dialogs.requests.front().title, "File Conversion");
    EXPECT_TRUE(dialogs.requests.front().bMultiSelect);
    // The heading inside the converted file names the text file, not the binary one it came from,
    // and in lower case.
    EXPECT_NE(ReadText(folder.File("b.txt")).find("File: " + ToLower(folder.File("b.txt"))),
              std::string::npos);
    // The present data are untouched.
    EXPECT_EQ(doc->m_strDataTitle, "present");
    EXPECT_EQ(doc->m_nDataPoints, 60);
}

TEST_F(TextCommands, DeleteAsksWithTheListAndRemovesOnlyThePickedFiles)
{
    // A name holding the list's bar character stays one name.
    const std::string odd = SaveFile("a|b.bin");
    const std::string a = SaveFile("a");
    const std::string b = SaveFile("b.bin");
    // The same selection serves both commands below, the one answered with No and the one answered
    // with Yes.
    ScriptedDialogs dialogs({odd, b});
    boxes.Clear();
    boxes.Answer(vnk::IDNO);
    doc->OnCommand(ID_FILE_DELETE);
    ASSERT_EQ(boxes.Texts().size(), 1u);
    // The first file is listed with its full path and the next by name alone, joined by a bar. The
    // bar inside "a|b.bin" makes the text ambiguous, so the deletion must not work by splitting
    // such a list.
    EXPECT_EQ(boxes.Texts()[0], "2 files: \n" + odd + "|b.bin\nwill be deleted. Are you sure?");
    EXPECT_EQ(boxes.Requests()[0].caption, "Warning");
    EXPECT_TRUE(vnk::FileExists(odd));

    boxes.Clear();
    boxes.Answer(vnk::IDYES);
    doc->OnCommand(ID_FILE_DELETE);
    EXPECT_FALSE(vnk::FileExists(odd));
    EXPECT_FALSE(vnk::FileExists(b));
    EXPECT_TRUE(vnk::FileExists(a)); // "a" is the start of "a|b.bin" but was not picked
    EXPECT_EQ(dialogs.requests.front().title, "File Deletion");
}

TEST_F(TextCommands, ListDataFileShowsTheFileAndDataInformationShowsItsTexts)
{
    RecordingTextDialogs shown;
    const std::string path = SaveFile("listed.bin");
    {
        ScriptedDialogs dialogs({path});
        doc->OnCommand(ID_LIST_DATA_FILE);
    }
    ASSERT_EQ(shown.listings.size(), 1u);
    // The listing opens with the technique's name and then the lower-case path, with "\r\n"
    // between them.
    EXPECT_NE(shown.listings[0].find("Cyclic Voltammetry\r\nFile: " + ToLower(path)),
              std::string::npos);
    // The first point of Acquire, X = 0.3 and Y = 1e-6, as the listing prints it.
    EXPECT_NE(shown.listings[0].find("0.300,   1.000e-6"), std::string::npos);
    {
        // The file need not exist, as the name's extension is what gets it refused. The last
        // message is compared because the recorder was not cleared in this test.
        ScriptedDialogs dialogs({folder.File("listed.txt")});
        doc->OnCommand(ID_LIST_DATA_FILE);
        EXPECT_EQ(boxes.Texts().back(), "Not a binary file.");
    }

    // Data Information of a hand-made file opened into the document.
    CDataFile f(doc->m_nArrayLength);
    f.m_bReading = 0;
    f.m_nFileId = kDataFileId;
    f.m_nTechnique = TECH_CV;
    f.m_nPoints = 3;
    f.m_nLastPoint = 3;
    f.m_fInitE = 0.01f, f.m_fHighE = 0.02f, f.m_fLowE = 0, f.m_fSampleInterval = 0.01f;
    f.m_pfX[1] = 0.01f;
    f.m_pfX[2] = 0.02f;
    // With both source flags set the text joins them as "Sim_Fit".
    f.m_bSourceSimulation = 1;
    f.m_bSourceFit = 1;
    // The extension number becomes a letter after the model number: 760 with 3 reads "VNK760C", C
    // being the third letter.
    f.m_nDataModel = 760;
    f.m_nModelExt = 3;
    // The date leaves the day unpadded and shortens the month's name, "5-Mar-2010", while the time
    // pads each part to two digits, "09 : 05 : 03".
    f.m_nYear = 2010, f.m_nMonth = 3, f.m_nDay = 5, f.m_nHour = 9, f.m_nMinute = 5, f.m_nSecond = 3;
    // Versions are stored in hundredths: 201 is shown as 2.01 and 1050 as 10.50.
    f.m_nRomVersion = 201;
    f.m_nProgVersion = 1050;
    f.m_strHeader = "info header";
    f.m_bSemiDerivative = 1;
    f.m_bFourierSpectrum = 1;
    const std::string fixture = folder.File("info_cv.bin");
    ASSERT_TRUE(vnk::WriteFileBytes(fixture, f.WriteBytes()));
    CRoDoc opened;
    ASSERT_TRUE(opened.OnOpenDocument(fixture));
    opened.OnCommand(ID_DATA_INFO);
    EXPECT_EQ(shown.info.fileName, "info_cv.bin");
    EXPECT_EQ(shown.info.source, "Sim_Fit");
    EXPECT_EQ(shown.info.model, "VNK760C");
    EXPECT_EQ(shown.info.date, "5-Mar-2010");
    EXPECT_EQ(shown.info.time, "09 : 05 : 03");
    EXPECT_EQ(shown.info.romVersion, "2.01");
    EXPECT_EQ(shown.info.progVersion, "10.50");
    EXPECT_EQ(shown.info.header, "info header");
    EXPECT_EQ(shown.info.abSelected[7], 1);  // Semi-Derivative
    EXPECT_EQ(shown.info.abSelected[17], 1); // Fourier Spectra
    // A neighbouring entry stays 0, so the two marks above come from their own flags and not from
    // a list marked as a whole.
    EXPECT_EQ(shown.info.abSelected[8], 0);
}

namespace {

// The printing side of Print Multiple Files: the printer choice and each printout.
class RecordingPrinter : public CTextDialogs {
public:
    RecordingPrinter() : m_old(CTextDialogs::Install(this)) {}
    ~RecordingPrinter() override { CTextDialogs::Install(m_old); }
    bool ChoosePrinter(CRoDoc&) override
    {
        ++choices;
        return chosen;
    }
    // Records what the document holds at the moment of printing: the name passed in, the
    // document's own print name and the path of the loaded file. The result is taken from the
    // front of the script.
    EPrinted PrintView(CRoDoc& d, const std::string& name) override
    {
        names.push_back(name);
        jobs.push_back(d.m_strPrintFileName);
        paths.push_back(d.m_strFilePath);
        // An empty or used-up script counts as printed, so a case needs to list outcomes only up
        // to the last one that matters.
        if (outcomes.empty()) return EPrinted::Printed;
        const EPrinted r = outcomes.front();
        outcomes.erase(outcomes.begin());
        return r;
    }
    bool chosen = true;
    int choices = 0;
    std::vector<EPrinted> outcomes;
    std::vector<std::string> names, jobs, paths;

private:
    CTextDialogs* m_old;
};

} // namespace

TEST_F(TextCommands, PrintMultipleChoosesThePrinterOnceAndStopsAtARefusedPage)
{
    const std::vector<std::string> files = {SaveFile("a.bin"), SaveFile("run.1.bin"),
                                            SaveFile("run.2.bin")};
    using EPrinted = CTextDialogs::EPrinted;
    struct Case {
        const char* name;
        bool chosen;
        std::vector<EPrinted> outcomes;
        std::vector<std::string> printed; // the printouts asked for, by their PDF file's name
    };
    // Skipped lets the sequence go on, while Refused and Cancelled end it. The printout that ended
    // it is still in the list, because its name is recorded before the outcome is returned.
    const Case cases[] = {
        {"all three", true, {}, {"a", "run.1", "run.2"}},
        {"a file kept goes on", true, {EPrinted::Skipped}, {"a", "run.1", "run.2"}},
        {"portrait stops the sequence", true, {EPrinted::Refused}, {"a"}},
        {"cancel stops the sequence",
         true,
         {EPrinted::Printed, EPrinted::Cancelled},
         {"a", "run.1"}},
        {"no printer chosen", false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Acquire(*doc);
        doc->m_strDataTitle = "present";
        ScriptedDialogs dialogs(files);
        RecordingPrinter printer;
        printer.chosen = c.chosen;
        printer.outcomes = c.outcomes;
        doc->OnCommand(ID_PRINT_MULTIPLE);
        // One choice serves the whole selection, and it is asked for even in the case where no
        // printer is then chosen and nothing is printed.
        EXPECT_EQ(printer.choices, 1);
        EXPECT_EQ(printer.names, c.printed);
        // The print's own name ends at the first dot.
        const std::vector<std::string> jobs = {"a", "run", "run"};
        // Cut to the number of printouts that took place: after a cancel at the second file the
        // expected names are "a" and "run".
        EXPECT_EQ(printer.jobs,
                  std::vector<std::string>(jobs.begin(), jobs.begin() + printer.jobs.size()));
        // Each printout is of its own file, in the order chosen.
        for (size_t i = 0; i < printer.paths.size(); ++i) EXPECT_EQ(printer.paths[i], files[i]);
        EXPECT_EQ(doc->m_nDataPoints, 60); // the present data come back afterwards
    }
}
