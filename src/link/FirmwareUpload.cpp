/*
 * Sends a firmware file to the instrument's loader over the open port. UploadFirmware drives the
 * sequence: the whole file is read and checked in memory, the line is slowed if it runs fast, the
 * enter-loader command and the echo exchange follow, and then the bytes go out one at a time. A
 * file, baud or entry failure returns before the next stage and shows its own box. Two scope
 * guards put the line speed and the cursor back on the returns that follow their setup.
 */
#include "link/FirmwareUpload.h"

#include "link/CSerialLink.h"
#include "link/InstrumentCommand.h"
#include "link/InstrumentProtocol.h"
#include "link/LinkFrame.h"
#include "link/LinkState.h"
#include "platform/Prompt.h"
#include "settings/ProcessGlobals.h"

#include <cstdio>
#include <fstream>
#include <sys/stat.h>

using namespace vnk::protocol;

namespace {

constexpr size_t kMinImageBytes = 50;
constexpr uint8_t kHighestTextByte = 128;
constexpr int kFastBaud = 115200;

int HexDigit(uint8_t c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The calibrated busy wait (the window is not pumped during the upload).
void DelayMs(double ms) { RunDelayLoop(int64_t(double(LoopsPerMs()) * ms)); }

// Restores the fast baud rate when the upload switched the port down, whichever way it ends.
class BaudGuard {
public:
    // On a link that is not fast this succeeds with m_switched still false, so the destructor
    // leaves the line alone. The flag is set only after the change worked, so a failed change is
    // not followed by a restore.
    bool SwitchDown()
    {
        if (!g_bFastBaud) return true;
        if (!SetLinkBaudRate(kLoaderBaud)) return false;
        m_switched = true;
        return true;
    }
    ~BaudGuard()
    {
        if (m_switched) SetLinkBaudRate(kFastBaud);
    }

private:
    bool m_switched = false;
};

class CursorGuard {
public:
    // The observer may be null, and then neither end of the guard does anything.
    explicit CursorGuard(FirmwareUploadObserver* o) : m_observer(o)
    {
        if (m_observer) m_observer->SetWaitCursor(true);
    }
    ~CursorGuard()
    {
        if (m_observer) m_observer->SetWaitCursor(false);
    }

private:
    FirmwareUploadObserver* m_observer;
};

void ShowInformation(const char* text) { vnk::Prompt::MessageBox(text, "Information", vnk::MB_OK); }

// The four echoed entry bytes and the go-ahead: 0 when all came, else the failed step 1..5.
int EnterLoader(CSerialLink& link, const LoaderTimeouts& t)
{
    for (int k = 0; k < 4; ++k) {
        link.WriteByte(kLoaderEntry[k]);
        // Each echo must match before the next byte goes out. If the third one does not, k is 2
        // and the result is 3, which the user sees as "Error 3.".
        if (link.ReadByteTimeout(k == 0 ? t.firstEchoMs : t.echoMs) != kLoaderEntry[k])
            return k + 1;
    }
    return link.ReadByteTimeout(t.goAheadMs) == kLoaderGoAhead ? 0 : 5;
}

} // namespace

const char* FirmwareErrorText(int code)
{
    // Indexed by the FirmwareError value, so the order here must follow the enum. kFwOk is -1 and
    // falls to the empty text, as does a code past the last entry.
    static const char* const kTexts[] = {
        "Not a hex file.",
        "Link Failed.",
        "Can not open the specified com port. It may be in use.",
        "Faied to find instrument. Please set the instrument at program mode and turn the power on.",
        "Can not find the specified download file. Please use Browse to find the file.",
        "Can not open the specified download file. Please check the file name.",
        "This is not a proper file.",
        "File must have a .hex extension.",
        "Failed to download.",
        "Failed to read hex file.",
        "Erase failed.",
    };
    return code >= 0 && code <= kFwEraseFailed ? kTexts[code] : "";
}

void ShowUploadError(int code)
{
    vnk::Prompt::BeepAndShow(FirmwareErrorText(code), vnk::MB_OK | vnk::MB_ICONWARNING, "Error");
}

bool HexRecordsValid(const std::vector<uint8_t>& text)
{
    size_t i = 0;
    const size_t n = text.size();
    bool ended = false;
    // Each pass consumes one line break or one whole record. For ":00000001FF" the bytes are 0, 0,
    // 0, 1 and 255: the length 0 plus 5 matches the five bytes, the sum 256 is a multiple of 256,
    // and type 1 sets ended.
    while (i < n) {
        const uint8_t c = text[i];
        if (c == '\r' || c == '\n') {
            ++i;
            continue;
        }
        if (c != ':' || ended) // text outside a record, or records after the end
            return false;
        ++i;
        std::vector<int> bytes;
        while (i < n && text[i] != '\r' && text[i] != '\n') {
            if (i + 1 >= n) return false;
            // With an odd number of digits the second one read here is the line break, which
            // HexDigit answers with -1, so the record fails.
            const int hi = HexDigit(text[i]), lo = HexDigit(text[i + 1]);
            if (hi < 0 || lo < 0) return false;
            bytes.push_back(hi * 16 + lo);
            i += 2;
        }
        // length, address (2), type, data, checksum
        if (bytes.size() < 5 || size_t(bytes[0]) + 5 != bytes.size()) return false;
        int sum = 0;
        for (int b : bytes) sum += b;
        if (sum % 256 != 0) return false;
        if (bytes[3] == 1) ended = true;
    }
    // False for empty text and for a file cut off at a record boundary, since neither reached an
    // end-of-file record.
    return ended;
}

int ReadFirmwareImage(const std::string& path, std::vector<uint8_t>& image)
{
    image.clear();
    // The comparison is case-sensitive, so a name ending in ".HEX" is refused.
    if (path.size() < 4 || path.compare(path.size() - 4, 4, ".hex") != 0)
        return kFwNeedHexExtension;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return kFwFileMissing;
    std::ifstream in(path, std::ios::binary);
    if (!in) return kFwFileUnreadable;
    // One byte past the limit tells an oversize image from one of exactly the limit.
    image.resize(kLoaderMaxImageBytes + 1);
    in.read(reinterpret_cast<char*>(image.data()), std::streamsize(image.size()));
    image.resize(size_t(in.gcount()));
    // The size tests come first, so image[0] is not touched when the file is empty.
    if (image.size() > kLoaderMaxImageBytes || image.size() < kMinImageBytes || image[0] != ':')
        return kFwNotProper;
    for (uint8_t b : image)
        if (b > kHighestTextByte) return kFwNotProper;
    if (!HexRecordsValid(image)) return kFwNotProper;
    return kFwOk;
}

int SetLinkBaudRate(int baud)
{
    if (!g_hComPort || g_hComPort->Configure(baud) != vnk::PortConfig::Ok) {
        ShowUploadError(kFwPortBusy);
        return 0;
    }
    return 1;
}

LoaderTimeouts DefaultLoaderTimeouts()
{
    return {kLoaderFirstEchoMs, kLoaderEchoMs, kLoaderGoAheadMs};
}

int SendEnterLoader(CSerialLink& link, int32_t model)
{
    const int linked = HandshakeRetrying(link, model);
    if (linked) SendFrameBody(link, kCmdEnterLoader, {});
    return linked;
}

int UploadFirmware(CSerialLink& link, int32_t model, const std::string& path,
                   FirmwareUploadObserver* observer, const LoaderTimeouts& timeouts)
{
    // The file is checked before the instrument is told to enter its loader, so a damaged
    // or oversize image never leaves the instrument waiting in the loader.
    std::vector<uint8_t> image;
    const int fileError = ReadFirmwareImage(path, image);
    if (fileError != kFwOk) {
        ShowUploadError(fileError);
        return fileError;
    }
    // Declared before the cursor guard and so destroyed after it: the cursor is put back first,
    // then the line speed.
    BaudGuard baud;
    if (!baud.SwitchDown()) return kFwPortBusy;
    SendEnterLoader(link, model); // a failed handshake shows in the entry exchange
    if (observer) observer->SetProgress(0);
    CursorGuard cursor(observer);
    DelayMs(100);
    if (const int step = EnterLoader(link, timeouts)) {
        char text[16];
        std::snprintf(text, sizeof text, "Error %d.", step);
        ShowInformation(text);
        ShowUploadError(kFwDownloadFailed);
        return kFwDownloadFailed;
    }
    const size_t n = image.size();
    // Nothing is read back in this loop, so kFwOk means that every byte was written, not that the
    // loader confirmed it.
    for (size_t i = 0; i < n; ++i) {
        link.WriteByte(image[i]);
        DelayMs(0.5);
        // The percentage stays within 1 to 100: with 200 bytes the first gives 0 + 1 = 1 and the
        // last 19900 / 200 + 1 = 100.
        if (observer) observer->SetProgress(int(i * 100 / n + 1));
    }
    if (observer) observer->SetProgress(100);
    ShowInformation("Upload successful.");
    return kFwOk;
}
