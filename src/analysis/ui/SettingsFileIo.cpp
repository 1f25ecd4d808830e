#include "analysis/ui/SettingsFileIo.h"

#include "datafile/DataFileDialogs.h"
#include "platform/LittleEndian.h"
#include "platform/Paths.h"
#include "platform/Prompt.h"
#include "platform/SafeWrite.h"

namespace analysis_ui {

namespace {

std::string Filter(const std::string& ext) { return "Data Files (*." + ext + ") |*." + ext + "||"; }

} // namespace

bool ReadSettingsFile(const std::string& ext, const std::string& folder,
                      const std::function<bool(const std::vector<uint8_t>&)>& decode,
                      const std::function<void(int)>& showError)
{
    SFileDialogRequest req;
    req.filter = Filter(ext);
    req.initialFolder = folder;
    req.bMustExist = true;
    const SFileDialogResult res = DataFileDialogs::Show(req);
    if (!res.bOk || res.paths.empty()) return false;
    const std::string& path = res.paths.front();
    if (vnk::LowerExtension(path) != ext) {
        showError(7);
        return false;
    }
    std::vector<uint8_t> bytes;
    if (!vnk::ReadFileBytes(path, bytes)) {
        vnk::Prompt::MessageBox("Can not open file for read.", "Error", vnk::MB_OK);
        return false;
    }
    if (!decode(bytes)) {
        showError(7);
        return false;
    }
    return true;
}

void SaveSettingsFile(const std::string& ext, const std::string& folder,
                      const std::vector<uint8_t>& bytes, const std::function<void(int)>& showError)
{
    SFileDialogRequest req;
    req.bSave = true;
    req.filter = Filter(ext);
    req.initialFolder = folder;
    const SFileDialogResult res = DataFileDialogs::Show(req);
    if (!res.bOk || res.paths.empty()) return;
    std::string path = res.paths.front();
    if (vnk::LowerExtension(path).empty()) {
        path += "." + ext;
        if (vnk::FileExists(path) &&
            vnk::Prompt::BeepAndShow("This file already exists.\n\nReplace existing file?",
                                     vnk::MB_OKCANCEL | vnk::MB_ICONEXCLAMATION,
                                     "Save As") != vnk::IDOK)
            return;
    } else if (vnk::LowerExtension(path) != ext) {
        showError(8);
        return;
    }
    vnk::WriteFileOrTell(path, bytes);
}

} // namespace analysis_ui
