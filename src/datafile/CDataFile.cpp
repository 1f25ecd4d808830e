// The data file object: construction, the transfer primitives, the string serialisers, file
// opening and the data-file messages.
#include "datafile/CDataFile.h"

#include "platform/Prompt.h"
#include "platform/SafeWrite.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Indexed by DataFileError: the order must follow the enum, and the bound in DataFileErrorText
// must follow the last entry.
const char* const kErrorTexts[] = {
    "Not a binary file.",
    "File must have a .bin extension.",
    "Not a proper data file.",
    "Different data version.",
    "File exists, please select from list directory.",
    "This file belongs to a non-valid technique.\nData can not be read.",
    "This file was generated with a newer software version.\nPlease update your software.",
    "File must have a .txt or .csv extension.",
    "Text file does not exist.",
    "Not a proper text file.\nText files are read in the layout that Save As and Convert to "
    "Text write, or as plain columns of potential and current, separated by commas, tabs or "
    "blanks, with or without one heading line.",
};
} // namespace

// A code outside the table, such as the -1 that m_nLastError starts with, gives an empty text.
const char* DataFileErrorText(int code) { return code >= 0 && code <= 9 ? kErrorTexts[code] : ""; }

// The arrays are sized from m_nDataLength and the raw pointers are taken from the arrays, so the
// members must stay declared in that order. A length of zero or less becomes 1.
CDataFile::CDataFile(int32_t nDataLength)
    : m_nDataLength(std::max<int32_t>(nDataLength, 1)), m_X(size_t(m_nDataLength)),
      m_Y(size_t(m_nDataLength)), m_Y2(size_t(m_nDataLength)), m_Y3(size_t(m_nDataLength)),
      m_Image(size_t(kDataFileImageSide) * kDataFileImageSide),
      m_Image2(size_t(kDataFileImageSide) * kDataFileImageSide), m_pfX(m_X.data()),
      m_pfY(m_Y.data()), m_pfY2(m_Y2.data()), m_pfY3(m_Y3.data()), m_pfImage(m_Image.data()),
      m_pfImage2(m_Image2.data())
{
    std::fill(std::begin(m_afReactionAlpha), std::end(m_afReactionAlpha), 0.5f);
    std::fill(std::begin(m_afSpeciesD), std::end(m_afSpeciesD), 1e-5f);
    ResetCircuit();
}

int32_t CDataFile::RecordInt(const uint8_t* rec, int offset)
{
    // Built byte by byte, so neither the alignment of the offset nor the host's byte order
    // matters: 2C 01 00 00 gives 300.
    uint32_t v = uint32_t(rec[offset]) | uint32_t(rec[offset + 1]) << 8 |
                 uint32_t(rec[offset + 2]) << 16 | uint32_t(rec[offset + 3]) << 24;
    return int32_t(v);
}

void CDataFile::SetRecordInt(uint8_t* rec, int offset, int32_t v)
{
    uint32_t u = uint32_t(v);
    for (int k = 0; k < 4; ++k) rec[offset + k] = uint8_t(u >> (8 * k));
}

float CDataFile::RecordFloat(const uint8_t* rec, int offset)
{
    uint32_t u = uint32_t(RecordInt(rec, offset));
    float f;
    // The bits are copied, not converted, so a float comes back exactly as SetRecordFloat stored
    // it.
    std::memcpy(&f, &u, 4);
    return f;
}

void CDataFile::SetRecordFloat(uint8_t* rec, int offset, float v)
{
    uint32_t u;
    std::memcpy(&u, &v, 4);
    SetRecordInt(rec, offset, int32_t(u));
}

void CDataFile::ResetCircuit()
{
    // Zeroed first, because the calls below set only two fields in element records 1 and 2 and in
    // each wire record.
    std::memset(m_aElements, 0, sizeof m_aElements);
    std::memset(m_aWires, 0, sizeof m_aWires);
    SetRecordInt(m_aElements[1], 16, 300);
    SetRecordInt(m_aElements[1], 20, 5000);
    SetRecordInt(m_aElements[2], 16, 9600);
    SetRecordInt(m_aElements[2], 20, 5000);
    for (auto& wire : m_aWires) {
        SetRecordInt(wire, 0, 2);
        SetRecordInt(wire, 4, 1);
    }
    m_nCircuitNodes = 2;
    m_nCircuitWires = 0;
}

// ---- transfer primitives ------------------------------------------------------------------

void CDataFile::TI(int32_t& v, int width)
{
    // m_pOut decides the direction here, not m_bReading: WriteTo sets it and clears m_pIn,
    // ReadFrom does the reverse.
    if (m_pOut) {
        if (width == 2) m_pOut->U16(uint16_t(v));
        else m_pOut->I32(v);
        return;
    }
    // Once a read has come up short, every later one does nothing, so a caller can run several
    // transfers and test m_bShort once.
    if (m_bShort) return;
    if (width == 2) {
        uint16_t u = 0;
        if (!m_pIn->U16(u)) {
            m_bShort = true;
            return;
        }
        // Nothing is sign-extended: FF FF read into a member holding 0 gives 65535, not -1.
        v = int32_t((uint32_t(v) & 0xFFFF0000u) | u); // low two bytes; upper bytes kept
    } else if (!m_pIn->I32(v)) {
        m_bShort = true;
    }
}

void CDataFile::TF(float& v)
{
    if (m_pOut) m_pOut->F32(v);
    else if (!m_bShort && !m_pIn->F32(v)) m_bShort = true;
}

void CDataFile::TBytes(void* p, size_t n)
{
    if (m_pOut) m_pOut->Bytes(p, n);
    else if (!m_bShort && !m_pIn->Bytes(p, n)) m_bShort = true;
}

void CDataFile::TString(std::string& s, bool firstByteRule)
{
    if (m_pOut) {
        int32_t len = int32_t(std::min<size_t>(s.size(), 0x7FFFFFFF));
        TI(len, m_nCountSize);
        if (len > 0) m_pOut->Bytes(s.data(), size_t(len));
        return;
    }
    // Must start at 0, since a two-byte count replaces only the low half.
    int32_t len = 0;
    TI(len, m_nCountSize);
    // A length of zero or less leaves s with its earlier value; it is not emptied.
    if (m_bShort || len <= 0) return;
    if (len > kDataFileMaxString || size_t(len) > m_pIn->Remaining()) {
        m_bShort = true; // longer than any string the program writes, or past the end
        return;
    }
    // One byte longer than the longest string and zeroed, so the text is terminated even at full
    // length.
    char buf[kDataFileMaxString + 1] = {};
    TBytes(buf, size_t(len));
    if (m_bShort) return;
    // Without the rule all len bytes are kept, zeros included. With it the text ends at the first
    // zero, after one leading zero byte is skipped: 00 41 42 gives "AB".
    if (!firstByteRule) s.assign(buf, size_t(len));
    else if (buf[0] != 0) s = buf;
    else s = buf + 1;
}

void CDataFile::TStringArray(std::vector<std::string>& a)
{
    int32_t count = m_pOut ? int32_t(a.size()) : 0;
    TI(count, m_nCountSize);
    if (m_bShort) return;
    // The count is checked before the resize, so a damaged one cannot ask for a huge array: with
    // 40 bytes left and four-byte counts, more than 10 strings are refused.
    if (!m_pOut) {
        // Each string needs at least its length field.
        if (count < 0 || size_t(count) > m_pIn->Remaining() / size_t(m_nCountSize)) {
            m_bShort = true;
            return;
        }
        // Cleared before the resize so that a zero-length string, which TString passes over, ends
        // up empty and does not keep an older entry.
        a.clear();
        a.resize(size_t(count));
    }
    for (int32_t k = 0; k < count && !m_bShort; ++k) TString(a[size_t(k)]);
}

// ---- in memory and on disk -----------------------------------------------------------------

int CDataFile::ReadBytes(const std::vector<uint8_t>& bytes)
{
    return ReadBytes(bytes.data(), bytes.size());
}

int CDataFile::ReadBytes(const uint8_t* data, size_t size)
{
    vnk::LeReader in(data, size);
    return ReadFrom(in);
}

int CDataFile::ReadFrom(vnk::LeReader& in)
{
    m_bReading = 1;
    m_pIn = &in;
    m_pOut = nullptr;
    m_bShort = false;
    // Taken before Walk uses up the bytes; BrokenOffDetail reports this size.
    m_nReadSize = in.Remaining();
    m_pszReadPart = "header";
    // ErrorFileName prefers this name when it is set, so it must be empty for the next line to
    // take the name from m_strPathName.
    m_strReadName.clear();
    m_strReadName = ErrorFileName(); // the file's own header may name another
    int result = Walk();
    m_strReadName.clear();
    m_pIn = nullptr;
    return result;
}

void CDataFile::WriteTo(vnk::LeWriter& out)
{
    m_bReading = 0;
    m_pOut = &out;
    m_pIn = nullptr;
    m_bShort = false;
    Walk();
    m_pOut = nullptr;
}

std::vector<uint8_t> CDataFile::WriteBytes()
{
    vnk::LeWriter out;
    // Room for 2000 bytes and 16 a point, 18000 for 1000 points; a negative count is taken as 0.
    out.Reserve(size_t(2000) + size_t(std::max(m_nPoints, 0)) * 16);
    WriteTo(out);
    return out.Data();
}

bool CDataFile::WriteFile(const std::string& path, int* error)
{
    // Encoded into a few megabytes at a time, each written as it fills, into the file that
    // takes the name once whole.
    return vnk::ReplaceFileWith(
        path,
        [this](int fd) {
            vnk::LeWriter out(fd);
            WriteTo(out);
            // The callback answers 0 for success; a failure noticed by the writer is passed on as
            // its error.
            return out.Finish() ? 0 : out.Error();
        },
        error);
}

int CDataFile::ReadFile()
{
    // Decoded into the arrays as it is read, a few megabytes at a time.
    m_nOpenError = 0;
    const int fd = ::open(m_strPathName.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // Saved at once, before another call can change errno.
        m_nOpenError = errno;
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        // Something other than a regular file, a pipe for instance, has no size to give the reader
        // beforehand, so its bytes are gathered in memory first.
        std::vector<uint8_t> bytes;
        if (!vnk::ReadFileBytes(m_strPathName, bytes, &m_nOpenError)) return -1;
        return ReadBytes(bytes);
    }
    vnk::LeReader in(fd, size_t(st.st_size));
    const int result = ReadFrom(in);
    ::close(fd);
    return result;
}

int CDataFile::ReadWrite()
{
    // ReadFrom leaves m_bReading at 1 and WriteTo leaves it at 0, so set it again before using the
    // object in the other direction.
    if (m_bReading) {
        const int result = ReadFile();
        if (result < 0) {
            m_strErrorDetail = ErrorFileName() + " cannot be opened for reading.";
            ShowError(DFE_NOT_PROPER);
            return 0;
        }
        return result;
    }
    return WriteFile(m_strPathName, nullptr) ? 1 : 0;
}

int CDataFile::OpenAndRead()
{
    // The folder is updated even when the open then fails.
    SetFolderFromPath();
    const int result = ReadFile();
    if (result < 0) {
        if (m_bShowMessages)
            vnk::Prompt::MessageBox(vnk::CannotOpenForReadText(m_nOpenError), "Error", vnk::MB_OK);
        return 0;
    }
    return result;
}

int CDataFile::OpenForWriteAndSave(const std::string& path, int* error)
{
    // The new path is kept even when the write fails. The caller's error is touched only on
    // failure.
    m_strPathName = path;
    int e = 0;
    if (!WriteFile(path, &e)) {
        if (error) *error = e;
        if (m_bShowMessages) vnk::ShowCannotWrite(e);
        return 0;
    }
    return 1;
}

void CDataFile::SetFolderFromPath()
{
    // Both separators count: stored paths may come from either system.
    size_t pos = m_strPathName.find_last_of("\\/");
    // "/data/run.bin" gives "/data"; "run.bin" and "/run.bin" leave m_strFolder as it was.
    if (pos != std::string::npos && pos > 0) m_strFolder = m_strPathName.substr(0, pos);
}

std::string CDataFile::ErrorFileName() const
{
    // During a read this is the name taken at its start, whatever the walk has since put in
    // m_strPathName.
    if (!m_strReadName.empty()) return m_strReadName;
    const size_t sep = m_strPathName.find_last_of("\\/");
    const std::string name =
        sep == std::string::npos ? m_strPathName : m_strPathName.substr(sep + 1);
    return name.empty() ? "The file" : name;
}

std::string CDataFile::BrokenOffDetail() const
{
    if (m_nReadSize == 0) return ErrorFileName() + " is empty (0 bytes).";
    return ErrorFileName() + " (" + std::to_string(m_nReadSize) +
           (m_nReadSize == 1 ? " byte" : " bytes") + ") is cut short or damaged in its " +
           m_pszReadPart + ".";
}

void CDataFile::ShowError(int code)
{
    // Code and text are recorded even with message boxes off, so a silent caller can still look
    // them up.
    m_nLastError = code;
    m_strLastErrorText = DataFileErrorText(code);
    // The import's own detail is worked out only when the caller has set none.
    if (code == DFE_NOT_PROPER_TEXT && m_strErrorDetail.empty() && m_bTextImport)
        m_strErrorDetail = TextErrorDetail();
    if (!m_strErrorDetail.empty()) m_strLastErrorText += "\n\n" + m_strErrorDetail;
    // Cleared before the early return below, or a silent error's detail would turn up under the
    // next message.
    m_strErrorDetail.clear();
    if (!m_bShowMessages) return;
    vnk::Prompt::BeepAndShow(m_strLastErrorText, vnk::MB_OK | vnk::MB_ICONEXCLAMATION, "Error");
}
