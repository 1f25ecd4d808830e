#pragma once
// "&Read" and "&Save" of the analysis settings files (".cal", ".sa", ".rep", ".td"): the
// file dialog with the extension's filter, the extension rules, the open and write
// messages. showError gets the dialog's own code: 7 not a file of this kind, 8 the
// extension when saving.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace analysis_ui {

// True when decode took the file.
bool ReadSettingsFile(const std::string& ext, const std::string& folder,
                      const std::function<bool(const std::vector<uint8_t>&)>& decode,
                      const std::function<void(int)>& showError);
void SaveSettingsFile(const std::string& ext, const std::string& folder,
                      const std::vector<uint8_t>& bytes, const std::function<void(int)>& showError);

} // namespace analysis_ui
