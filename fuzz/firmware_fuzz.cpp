// libFuzzer target of the firmware image checks: the Intel HEX record check on any bytes and
// the file reader that the upload runs first.
#include "FuzzSupport.h"
#include "link/FirmwareUpload.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Checks the input as a firmware text and reads it as a firmware file; true when it was read
// as one.
bool Exercise(const vnkfuzz::Bytes& text)
{
    static const std::string path = vnkfuzz::ScratchFile(".hex");
    HexRecordsValid(text);
    vnkfuzz::WriteBytes(path, text.data(), text.size());
    std::vector<uint8_t> image;
    return ReadFirmwareImage(path, image) == kFwOk;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    vnkfuzz::SeedAndRequireReach("firmware", {vnkfuzz::Text(":0400000001020304F2\r\n:00000001FF\r\n"),
                                     vnkfuzz::Text(":10010000214601360121470136007EFE09D2190140\n"
                                                   ":100110002146017E17C20001FF5F16002148011928\n"
                                                   ":00000001FF\n")},
                                 Exercise);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Exercise(vnkfuzz::Bytes(data, data + size));
    return 0;
}
