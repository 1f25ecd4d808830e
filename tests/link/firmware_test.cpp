// Checks of the firmware file before anything reaches the instrument.
#include "FirmwareImages.h"
#include "link/CSerialLink.h"
#include "link/FirmwareUpload.h"
#include "link/LinkState.h"
#include "support/PromptRecorder.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

using namespace vnk::test;

TEST(FirmwareImage, FileChecksGiveTheirErrorCodes)
{
    TempFolder folder;
    const std::string good = HexImage(8);
    std::string badSum = good;
    badSum[10] = badSum[10] == '0' ? '1' : '0'; // a data digit of the first record
    std::string highByte = good;
    highByte[20] = char(0xC1);
    std::string oversize;
    while (oversize.size() <= 196608) oversize += HexImage(200);
    struct Case {
        const char* name;
        std::string text;
        int expected;
    } cases[] = {
        {"good.hex", good, kFwOk},
        {"short.hex", good.substr(0, 49), kFwNotProper},
        {"bad-checksum.hex", badSum, kFwNotProper},
        {"high-byte.hex", highByte, kFwNotProper},
        {"not-colon.hex", " " + good, kFwNotProper},
        {"no-end.hex", good.substr(0, good.size() - 13), kFwNotProper},
        {"garbage-line.hex", good + "hello\r\n", kFwNotProper},
        {"oversize.hex", oversize, kFwNotProper},
        {"capitals.HEX", good, kFwNeedHexExtension},
    };
    for (const Case& c : cases) {
        WriteTextFile(folder.File(c.name), c.text);
        std::vector<uint8_t> image;
        EXPECT_EQ(ReadFirmwareImage(folder.File(c.name), image), c.expected) << c.name;
        if (c.expected == kFwOk) {
            EXPECT_EQ(image.size(), c.text.size());
        }
    }
    std::vector<uint8_t> image;
    EXPECT_EQ(ReadFirmwareImage(folder.File("absent.hex"), image), kFwFileMissing);
    EXPECT_EQ(ReadFirmwareImage(folder.Path() + "/dir.hex/", image), kFwNeedHexExtension);
}

TEST(FirmwareImage, RefusedFileShowsItsErrorAndSendsNothing)
{
    TempFolder folder;
    PromptRecorder boxes;
    CloseComPort();
    WriteTextFile(folder.File("tiny.hex"), ":00000001FF\r\n");
    CSerialLink link;
    EXPECT_EQ(UploadFirmware(link, 2, folder.File("tiny.hex"), nullptr), kFwNotProper);
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"This is not a proper file."}));
    ASSERT_EQ(boxes.Requests().size(), 1u);
    EXPECT_EQ(boxes.Requests()[0].caption, "Error");
}

} // namespace
