// libFuzzer target of the firmware image checks: the Intel HEX record check on any bytes and
// the file reader that the upload runs first.
#include "FuzzSupport.h"
#include "link/FirmwareUpload.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    vnkfuzz::WriteSeeds("firmware", {vnkfuzz::Text(":0400000001020304F2\r\n:00000001FF\r\n"),
                                     vnkfuzz::Text(":10010000214601360121470136007EFE09D2190140\n"
                                                   ":100110002146017E17C20001FF5F16002148011928\n"
                                                   ":00000001FF\n")});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = vnkfuzz::ScratchFile(".hex");
    const std::vector<uint8_t> text(data, data + size);
    HexRecordsValid(text);
    vnkfuzz::WriteBytes(path, data, size);
    std::vector<uint8_t> image;
    ReadFirmwareImage(path, image);
    return 0;
}
