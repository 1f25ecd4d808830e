// libFuzzer target of the profile (the INI file): any text is read for keys, and a write
// rewrites it without losing the value written.
#include "FuzzSupport.h"
#include "platform/Profile.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// Reads and writes keys of the input as the profile; true when a key of the input was read.
bool Exercise(const vnkfuzz::Bytes& bytes)
{
    static const std::string path = vnkfuzz::ScratchFile(".ini");
    vnkfuzz::WriteBytes(path, bytes.data(), bytes.size());
    vnk::Profile::SetPath(path);
    const bool read = vnk::Profile::GetInt("CRoApp", "ProgramVersion", 0) != 0 ||
                      vnk::Profile::GetInt("CRoApp", "InstrumentModel", 0) != 0 ||
                      !vnk::Profile::GetString("Recent File List", "File1", "").empty();
    if (vnk::Profile::WriteInt("CRoApp", "UseOldHelp", 7) && vnk::Profile::GetInt("CRoApp", "UseOldHelp", 0) != 7)
        __builtin_trap(); // a written key must read back
    vnk::Profile::DeleteKey("CMacro", "RunOnOK");
    return read;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    vnkfuzz::SeedAndRequireReach("profile", {vnkfuzz::Text("[CRoApp]\r\nProgramVersion=100\r\nUseOldHelp=0\r\n\r\n"
                                                  "[Recent File List]\r\nFile1=a.bin\r\n"),
                                    vnkfuzz::Text("[CMacro]\nRunOnOK=-3\n[CRoApp]\nInstrumentModel=30359\n")},
                                 Exercise);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Exercise(vnkfuzz::Bytes(data, data + size));
    return 0;
}
