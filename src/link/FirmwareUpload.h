#pragma once
// Replacing the instrument's program: the Intel HEX file is checked here (extension, size,
// text, every record's checksum) and then streamed unchanged to the instrument's loader at
// 19200 baud after the loader's entry exchange. The dialog only gathers the file name and
// shows the progress; everything else lives here so it runs without a window.
#include <cstdint>
#include <string>
#include <vector>

class CSerialLink;

// Error codes of the upload's message table.
enum FirmwareError : int {
    kFwOk = -1,
    kFwNotHex = 0,
    kFwLinkFailed = 1,
    kFwPortBusy = 2,
    kFwNoInstrument = 3,
    kFwFileMissing = 4,
    kFwFileUnreadable = 5,
    kFwNotProper = 6,
    kFwNeedHexExtension = 7,
    kFwDownloadFailed = 8,
    kFwReadFailed = 9,
    kFwEraseFailed = 10,
};

const char* FirmwareErrorText(int code);
// Beep and the warning box "Error" with the code's text.
void ShowUploadError(int code);

// True when the text is a sequence of well-formed Intel HEX records (line breaks between
// them allowed), each with a matching length and checksum, ending with an end-of-file record.
bool HexRecordsValid(const std::vector<uint8_t>& text);

// Reads and checks the firmware file: kFwOk with the image, or the error code (7 no ".hex",
// 4 missing, 5 unreadable, 6 too short, too long, not text, not ':' first, or a bad record).
int ReadFirmwareImage(const std::string& path, std::vector<uint8_t>& image);

// Sets the open port's line to the baud rate (8N1, no flow control); 1 on success, else
// shows error 2 and returns 0.
int SetLinkBaudRate(int baud);

// What the upload shows while it runs.
class FirmwareUploadObserver {
public:
    virtual ~FirmwareUploadObserver() = default;
    virtual void SetProgress(int percent) = 0;
    virtual void SetWaitCursor(bool wait) = 0;
};

// Time limits of the entry exchange (the loader's; tests shorten them).
struct LoaderTimeouts {
    uint32_t firstEchoMs;
    uint32_t echoMs;
    uint32_t goAheadMs;
};
LoaderTimeouts DefaultLoaderTimeouts();

// The whole upload of the file: checks, baud change (when the link runs fast), enter-loader
// command, entry exchange, stream, progress and messages; the fast baud rate is restored on
// every path. Returns kFwOk when the image was sent, else the error code it showed.
int UploadFirmware(CSerialLink& link, int32_t model, const std::string& path,
                   FirmwareUploadObserver* observer,
                   const LoaderTimeouts& timeouts = DefaultLoaderTimeouts());

// The enter-loader command (one handshake, no retries): 1 when the handshake succeeded.
int SendEnterLoader(CSerialLink& link, int32_t model);
