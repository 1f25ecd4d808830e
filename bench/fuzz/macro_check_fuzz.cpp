// libFuzzer target of the macro check: any text must pass or get the check's message, never
// crash, hang or read out of bounds. The file lines probe their files in a scratch folder.
#include "macro/CMacro.h"
#include "platform/Prompt.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

const std::string& ScratchFolder()
{
    static const std::string folder = [] {
        char name[] = "/tmp/vnk-macro-fuzz-XXXXXX";
        const char* made = mkdtemp(name);
        return std::string(made ? made : "/tmp");
    }();
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = [] {
        vnk::Prompt::SetResponder(
            [](const vnk::PromptRequest& r) { return vnk::Prompt::DefaultAnswer(r.type); });
        vnk::Prompt::SetBeepHandler([] {});
        CMacro::SetTechniqueRule(
            [](const std::string& code) { return code == "cv" || code == "CV"; });
        return true;
    }();
    (void)ready;
    CMacro macro;
    macro.m_strFolder = ScratchFolder();
    macro.m_strCheckText.assign(reinterpret_cast<const char*>(data), size);
    macro.CheckMacro();
    return 0;
}
