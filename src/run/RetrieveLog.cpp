#include "run/RetrieveLog.h"

#include "run/CRunEngine.h"
#include "run/RetrieveFile.h"

#include "platform/Paths.h"
#include "platform/Prompt.h"
#include "technique/TechniqueId.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <stdio_ext.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// The error of the write that cut the file, for the end of the run.
int& CutError()
{
    static int err = 0;
    return err;
}
} // namespace

void OpenRetrieveLog(CRunEngine& e)
{
    const std::string path = vnk::SettingsFile(".tmp");
    e.m_nLogCutAt = -1;
    const std::time_t now = std::time(nullptr);
    std::tm lt{};
    localtime_r(&now, &lt);
    const int32_t start[6] = {lt.tm_year + 1900, lt.tm_mon + 1, lt.tm_mday,
                              lt.tm_hour,        lt.tm_min,     lt.tm_sec};
    std::copy_n(start, 6, e.m_anLogStart);
    SetLastRetrieveRunStart(start);
    // The previous run's file goes first: a run that cannot write its own must not leave an
    // older run behind to be retrieved as the last one.
    ::unlink(path.c_str());
    e.m_fileLog = std::fopen(path.c_str(), "wb");
    int err = e.m_fileLog ? 0 : errno;
    if (e.m_fileLog) {
        e.m_bLogOpen = 1;
        e.WriteRetrieveHeader();
        if (std::ferror(e.m_fileLog)) err = errno ? errno : EIO; // a full disk takes no header
    }
    if (!err) return;
    if (e.m_fileLog) {
        std::fclose(e.m_fileLog);
        e.m_fileLog = nullptr;
        e.m_bLogOpen = 0;
        ::unlink(path.c_str());
    }
    std::string text = "The retrieve file " + path + " cannot be written: " + std::strerror(err) +
                       ".\n\nThe run goes on, but its data cannot be retrieved if the program "
                       "stops before they are saved.";
    if (::access(path.c_str(), F_OK) == 0)
        text += "\nThe retrieve file left there is not this run's.";
    vnk::Prompt::BeepAndShow(text, vnk::MB_OK | vnk::MB_ICONEXCLAMATION, "Warning");
}

void CutRetrieveLog(CRunEngine& e)
{
    if (!e.m_fileLog) return;
    CutError() = errno ? errno : EIO;
    // What the stream still holds would only add a torn record: it is dropped, the file ends
    // with its last whole record, and the mark goes over a header field in place (neither
    // takes room on a full disk).
    __fpurge(e.m_fileLog);
    const int fd = ::fileno(e.m_fileLog);
    struct stat st {};
    const size_t first =
        kRetrieveHeaderBytes +
        (e.m_nTechnique == kRetrieveSweepStepTechnique ? 4 * size_t(kRetrieveSegments) : 0);
    const size_t record = 4 * size_t(std::max<int32_t>(e.m_nRecordFloats, 1));
    size_t whole = 0;
    if (::fstat(fd, &st) == 0 && size_t(st.st_size) > first)
        whole = (size_t(st.st_size) - first) / record;
    if (size_t(st.st_size) >= first) {
        if (::ftruncate(fd, off_t(first + whole * record)) != 0) {
            // The torn tail stays; the reader drops it.
        }
        const uint8_t mark[4] = {uint8_t(kRetrieveCutMark), 0, 0, 0};
        if (::pwrite(fd, mark, 4, off_t(kRetrieveCutMarkOffset)) != 4) {
            // Without the mark the file still ends with whole records.
        }
    }
    std::fclose(e.m_fileLog);
    e.m_fileLog = nullptr;
    e.m_bLogOpen = 0;
    e.m_nLogCutAt = int32_t(std::min<size_t>(whole, size_t(INT32_MAX)));
}

void CloseRetrieveLog(CRunEngine& e)
{
    if (e.m_bLogOpen && e.m_fileLog) {
        if (std::fflush(e.m_fileLog) != 0) CutRetrieveLog(e);
        else {
            std::fclose(e.m_fileLog);
            e.m_fileLog = nullptr;
            e.m_bLogOpen = 0;
        }
    }
    if (e.m_nLogCutAt < 0) return;
    const std::string text = "Crash recovery stopped at point " + std::to_string(e.m_nLogCutAt) +
                             ": the retrieve file " + vnk::SettingsFile(".tmp") +
                             " could not be written further (" + std::strerror(CutError()) +
                             ").\n\nIf the program stops before the data are saved, only the "
                             "points up to there can be retrieved.";
    e.m_nLogCutAt = -1; // said once
    vnk::Prompt::BeepAndShow(text, vnk::MB_OK | vnk::MB_ICONEXCLAMATION, "Warning");
}
