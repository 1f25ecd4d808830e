// Save As of the data file object: the file name, its extension by the chosen filter (a typed
// ".txt" or ".csv" keeps its form), the replace questions and the binary file beside a text
// or CSV listing.
#include "datafile/CDataFile.h"

#include "datafile/DataFileDialogs.h"
#include "platform/Paths.h"
#include "platform/Prompt.h"
#include "platform/SafeWrite.h"
#include "platform/TextCase.h"

#include <algorithm>
#include <cctype>

namespace {

const char kSaveAsFilter[] = "Data Files (*.bin) |*.bin|"
                             "Text Files (*.txt) |*.txt|"
                             "Excel Comma-Separated Value (*.csv) |*.csv|"
                             "All Files(*.*) |*.*||";
const char* const kFilterExtensions[] = {"bin", "txt", "csv", "bin"};

using vnk::Lower;

bool EqualNoCase(const std::string& a, const std::string& b) { return Lower(a) == Lower(b); }

bool EndsWith(const std::string& s, const std::string& tail)
{
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

size_t NameStart(const std::string& path)
{
    const size_t sep = path.find_last_of("\\/");
    return sep == std::string::npos ? 0 : sep + 1;
}

// What follows the last dot of the file name ("" without one).
std::string TypedExtension(const std::string& path)
{
    const size_t dot = path.rfind('.');
    return dot == std::string::npos || dot < NameStart(path) ? std::string() : path.substr(dot + 1);
}

// The path up to its last dot (the whole path without one).
std::string UpToLastDot(const std::string& path)
{
    const size_t dot = path.rfind('.');
    return dot == std::string::npos ? path : path.substr(0, dot);
}

bool AskYesNo(const std::string& text, const char* caption)
{
    return vnk::Prompt::BeepAndShow(text, vnk::MB_YESNO | vnk::MB_ICONEXCLAMATION, caption) ==
           vnk::IDYES;
}

} // namespace

int CDataFile::SaveAsDialog(std::string& path, std::string& ext, const std::string& lastSavedPath)
{
    for (;;) {
        SFileDialogRequest request;
        request.bSave = true;
        request.bCallerAsksToReplace = true; // step below: the one replace question
        request.initialName = m_strFileName;
        request.initialFolder = m_strFolder;
        request.filter = kSaveAsFilter;
        const SFileDialogResult answer = DataFileDialogs::Show(request);
        if (!answer.bOk || answer.paths.empty()) return 0;

        std::string chosen = answer.paths.front();
        const std::string dialogName = chosen.substr(NameStart(chosen));
        m_strPathName = chosen;
        SetFolderFromPath();

        const std::string lastBinary =
            lastSavedPath.find('.') != std::string::npos && lastSavedPath.size() >= 4 &&
                    EqualNoCase(lastSavedPath.substr(lastSavedPath.size() - 4), ".bin")
                ? lastSavedPath
                : std::string();
        const int index = std::clamp(answer.nFilterIndex, 1, 4);
        std::string filterExt = kFilterExtensions[index - 1];
        const std::string typed = TypedExtension(chosen);
        // A text or CSV name typed under the data or all-files type is written in that form:
        // the file written is the one the user named.
        if (filterExt == "bin" && (EqualNoCase(typed, "txt") || EqualNoCase(typed, "csv")))
            filterExt = Lower(typed);
        std::string fileName = Lower(dialogName);
        if (typed.empty()) chosen += "." + filterExt;
        else if (!EqualNoCase(typed, filterExt)) {
            if (EqualNoCase(chosen, lastSavedPath)) chosen = UpToLastDot(chosen) + "." + filterExt;
            else chosen += "." + filterExt;
            // The name shown is the name written, not the one typed.
            fileName = Lower(chosen.substr(NameStart(chosen)));
        }

        if (vnk::FileExists(chosen) &&
            !AskYesNo(chosen + " already exists.\nDo you want to replace it?", "Confirm Save As"))
            continue;

        const bool binaryChosen = filterExt == "bin";
        const std::string companion = binaryChosen ? chosen : UpToLastDot(chosen) + ".bin";
        // Data last saved under a lower-case ".bin" name keep that file as their binary copy.
        const bool writeBinary =
            binaryChosen || !(lastBinary.size() > 4 && EndsWith(lastBinary, ".bin"));
        if (writeBinary && !binaryChosen && vnk::FileExists(companion) &&
            !AskYesNo("Corresponding binary data file\n" + companion +
                          "\nalready exists. Overwrite?",
                      "Confirm Binary Data Overwrite"))
            continue;

        // The file on disk is replaced only by a whole new one.
        int error = 0;
        if (writeBinary && !vnk::ReplaceFileBytes(companion, WriteBytes(), &error)) {
            vnk::Prompt::MessageBox("Can not write bin file " + companion + ".\n" +
                                        vnk::WriteFailureReason(error),
                                    "Error", vnk::MB_OK);
            return 0;
        }
        m_strPathName = chosen;
        m_strFileName = fileName;
        path = chosen;
        ext = filterExt;
        return 1;
    }
}

int CDataFile::SaveAs()
{
    std::string path, ext;
    return SaveAsDialog(path, ext, std::string());
}
