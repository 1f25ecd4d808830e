// Save As of the data file object through a scripted file dialog: the extension by the chosen
// filter, the binary companion of text and CSV names, and the replace questions.
#include "datafile/CDataFile.h"
#include "datafile/DataFileDialogs.h"
#include "platform/LittleEndian.h"
#include "platform/Paths.h"
#include "support/PromptRecorder.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace {

using vnk::test::PromptRecorder;
using vnk::test::TempFolder;

// Answers the file dialogs from a script: each entry a typed name (in the folder) and the
// filter chosen; an empty name cancels. Records what each dialog was asked.
class DialogScript {
public:
    explicit DialogScript(std::string folder) : m_folder(std::move(folder))
    {
        m_old = DataFileDialogs::SetResponder([this](const SFileDialogRequest& r) {
            requests.push_back(r);
            SFileDialogResult a;
            if (m_answers.empty() || m_answers.front().first.empty()) {
                if (!m_answers.empty()) m_answers.pop_front();
                return a;
            }
            a.bOk = true;
            a.paths = {m_folder + "/" + m_answers.front().first};
            a.nFilterIndex = m_answers.front().second;
            m_answers.pop_front();
            return a;
        });
    }
    ~DialogScript() { DataFileDialogs::SetResponder(m_old); }
    void Answer(const std::string& name, int filter) { m_answers.emplace_back(name, filter); }
    std::vector<SFileDialogRequest> requests;

private:
    std::string m_folder;
    std::deque<std::pair<std::string, int>> m_answers;
    DataFileDialogs::Responder m_old;
};

enum { kData = 1, kText = 2, kCsv = 3, kAll = 4 };

struct SaveAsCase {
    const char* name;
    const char* typed;
    int filter;
    const char* lastSaved; // relative to the folder; "" never saved
    const char* path;      // expected, relative to the folder
    const char* ext;
    const char* binary;          // the binary file written, "" none
    const char* shown = nullptr; // the name the data take, where it matters
};

TEST(SaveAs, ExtensionAndBinaryCompanionFollowTheFilterAndTheLastSave)
{
    // clang-format off
    const SaveAsCase cases[] = {
        {"text name without extension, never saved", "run1", kText, "", "run1.txt", "txt", "run1.bin"},
        {"text after a lower-case binary save", "run1", kText, "run1.bin", "run1.txt", "txt", ""},
        {"text after an upper-case binary save", "run1", kText, "RUN1.BIN", "run1.txt", "txt", "run1.bin"},
        {"CSV name", "run1.csv", kCsv, "", "run1.csv", "csv", "run1.bin"},
        {"another extension under the data filter", "data.dat", kData, "", "data.dat.bin", "bin", "data.dat.bin", "data.dat.bin"},
        {"a text name under the data filter", "der.txt", kData, "", "der.txt", "txt", "der.bin"},
        {"a CSV name under all files", "Der.CSV", kAll, "", "Der.CSV", "csv", "Der.bin"},
        {"the last saved path under the data filter", "data.dat", kData, "data.dat", "data.bin", "bin", "data.bin"},
        {"all files", "x", kAll, "", "x.bin", "bin", "x.bin"},
        {"binary name", "cv.BIN", kData, "", "cv.BIN", "bin", "cv.BIN"},
    };
    // clang-format on
    for (const SaveAsCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        PromptRecorder boxes;
        DialogScript dialogs(folder.Path());
        dialogs.Answer(c.typed, c.filter);
        CDataFile f(8);
        f.m_bReading = 0;
        f.m_nFileId = kDataFileId;
        f.m_strFileName = "Run Unsaved";
        f.m_strFolder = folder.Path();
        std::string path, ext;
        const std::string last = *c.lastSaved ? folder.File(c.lastSaved) : "";
        ASSERT_EQ(f.SaveAsDialog(path, ext, last), 1);
        EXPECT_EQ(path, folder.File(c.path));
        EXPECT_EQ(ext, c.ext);
        EXPECT_TRUE(boxes.Texts().empty());
        ASSERT_EQ(dialogs.requests.size(), 1u);
        EXPECT_TRUE(dialogs.requests[0].bSave);
        EXPECT_EQ(dialogs.requests[0].initialName, "Run Unsaved");
        EXPECT_EQ(dialogs.requests[0].initialFolder, folder.Path());
        EXPECT_EQ(ParseFileFilter(dialogs.requests[0].filter).size(), 4u);
        EXPECT_EQ(f.m_strFolder, folder.Path());
        if (c.shown) {
            EXPECT_EQ(f.m_strFileName, c.shown);
        }
        if (*c.binary) {
            std::vector<uint8_t> bytes;
            ASSERT_TRUE(vnk::ReadFileBytes(folder.File(c.binary), bytes));
            CDataFile back(8);
            back.m_nFileId = kDataFileId;
            EXPECT_EQ(back.ReadBytes(bytes), 1);
        } else {
            EXPECT_FALSE(vnk::FileExists(folder.File("run1.bin")));
        }
    }
}

TEST(SaveAs, ReplaceQuestionsAskAgainOnNoAndCancelWritesNothing)
{
    TempFolder folder;
    PromptRecorder boxes;
    DialogScript dialogs(folder.Path());
    ASSERT_TRUE(vnk::WriteFileBytes(folder.File("a.txt"), {'x'}));
    ASSERT_TRUE(vnk::WriteFileBytes(folder.File("a.bin"), std::vector<uint8_t>(5000, 7)));
    CDataFile f(8);
    f.m_bReading = 0;
    f.m_nFileId = kDataFileId;
    std::string path, ext;

    // No to the text file, then Cancel.
    dialogs.Answer("a", kText);
    dialogs.Answer("", 0);
    boxes.Answer(vnk::IDNO);
    EXPECT_EQ(f.SaveAsDialog(path, ext, ""), 0);
    EXPECT_EQ(boxes.Texts(),
              std::vector<std::string>{folder.File("a.txt") +
                                       " already exists.\nDo you want to replace it?"});
    EXPECT_EQ(boxes.Requests()[0].caption, "Confirm Save As");
    EXPECT_EQ(dialogs.requests.size(), 2u);

    // Yes to the text file, No to its binary companion, then the same again with Yes.
    boxes.Clear();
    dialogs.Answer("a", kText);
    dialogs.Answer("a", kText);
    boxes.Answer(vnk::IDYES);
    boxes.Answer(vnk::IDNO);
    boxes.Answer(vnk::IDYES);
    boxes.Answer(vnk::IDYES);
    ASSERT_EQ(f.SaveAsDialog(path, ext, ""), 1);
    const std::string overwrite =
        "Corresponding binary data file\n" + folder.File("a.bin") + "\nalready exists. Overwrite?";
    ASSERT_EQ(boxes.Texts().size(), 4u);
    EXPECT_EQ(boxes.Texts()[1], overwrite);
    EXPECT_EQ(boxes.Requests()[1].caption, "Confirm Binary Data Overwrite");
    // The longer old file is replaced whole.
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(vnk::ReadFileBytes(folder.File("a.bin"), bytes));
    EXPECT_EQ(bytes, f.WriteBytes());
    EXPECT_EQ(f.m_strFileName, "a");
}

} // namespace
