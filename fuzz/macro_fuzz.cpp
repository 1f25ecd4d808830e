// libFuzzer target of the macro check and the macro file reader: any text is either passed
// or refused with one "Macro Error" box, never a crash or a hang, and a ".mcr" file of any
// bytes loads at most the size its count allows. The file lines of the check probe their
// paths inside the target's own scratch folder.
#include "FuzzSupport.h"
#include "document/MacroServices.h"
#include "macro/CMacro.h"
#include "platform/Prompt.h"

#include <cstddef>
#include <cstdint>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int g_nBoxes = 0;

} // namespace

namespace {

// Checks the input as a macro text and loads it as a macro file; true when the check passed
// it.
bool Exercise(const vnkfuzz::Bytes& bytes)
{
    const std::string text(bytes.begin(), bytes.end());
    CMacro macro;
    macro.m_strCheckText = text;
    g_nBoxes = 0;
    const bool passed = macro.CheckMacro();
    if (passed != (g_nBoxes == 0) || g_nBoxes > 1) __builtin_trap(); // one box, only on refusal

    static const std::string path = vnkfuzz::ScratchFile(".mcr");
    vnkfuzz::WriteBytes(path, bytes.data(), bytes.size());
    CMacro file;
    if (file.LoadMacroFile(path, "mcr") && (file.m_strMacro.size() > bytes.size() ||
                                             file.m_strMacro.size() > size_t(CMacro::kMaxMacroText)))
        __builtin_trap();
    return passed;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static const std::string folder = vnkfuzz::ScratchFile("-macro");
    ::mkdir(folder.c_str(), 0700);
    if (::chdir(folder.c_str()) != 0) return 0;
    vnk::Prompt::SetResponder([](const vnk::PromptRequest&) {
        ++g_nBoxes;
        return 1;
    });
    InstallMacroTechniqueRule();
    const std::string cv = "tech: cv\r\nei: 0\r\neh: 0.5\r\nel: -0.2\r\nv: 0.1\r\nsi: 0.001\r\n"
                           "cl: 2\r\nsens: 1e-5\r\nqt: 2\r\nfor: 3\r\nrun\r\nsave: a\r\ntsave: a\r\nnext\r\n";
    const std::string stage = "# stage\r\nxgoto: 100\r\nygoto: -20 ; comment\r\nzhome\r\nmch: 1\r\n"
                              "mchn\r\npurge: 2\r\nstir: 1\r\ndelay: 1\r\nmbox: done\r\n";
    vnkfuzz::SeedAndRequireReach("macro", {vnkfuzz::Text(cv), vnkfuzz::Text(stage),
                                  vnkfuzz::Text("e i : 0.2\nfor: 2\nfor: 3\nnext\n")},
                                 Exercise);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Exercise(vnkfuzz::Bytes(data, data + size));
    return 0;
}
