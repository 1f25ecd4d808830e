#include "run/RetrieveLog.h"

#include "run/CRunEngine.h"
#include "run/RetrieveFile.h"

#include "platform/Paths.h"
#include "platform/Prompt.h"
#include "platform/Ticks.h"
#include "technique/TechniqueId.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <stdio_ext.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The header; the flush times stay those of the run's start, so the first record of a slow
// run is flushed as soon as it ends.
void WriteHeaderAtRunStartTimes(CRunEngine& e)
{
    const uint32_t lastFlush = e.m_dwLastFlush, lastRecord = e.m_dwLastLogRecord;
    e.WriteRetrieveHeader();
    e.m_dwLastFlush = lastFlush;
    e.m_dwLastLogRecord = lastRecord;
}

// Empties the file, keeps the run's start as the last one and writes the header: 0, or the
// error that kept the header out (emptied tells whether the last run's file is gone).
int EmptyForThisRun(CRunEngine& e, bool& emptied)
{
    e.m_bLogTakePending = 0;
    errno = 0;
    emptied = ::ftruncate(::fileno(e.m_fileLog), 0) == 0;
    if (!emptied) return errno ? errno : EIO;
    SetLastRetrieveRunStart(e.m_anLogStart);
    WriteHeaderAtRunStartTimes(e);
    e.m_bLogHeaderPending = 1;
    return std::ferror(e.m_fileLog) ? (errno ? errno : EIO) : 0;
}

// Closes the file without a further write.
void Drop(CRunEngine& e)
{
    std::fclose(e.m_fileLog);
    e.m_fileLog = nullptr;
    e.m_bLogOpen = 0;
    e.m_bLogTakePending = e.m_bLogHeaderPending = e.m_bLogUnflushed = 0;
}

} // namespace

void OpenRetrieveLog(CRunEngine& e)
{
    const std::string path = vnk::SettingsFile(".tmp");
    e.m_nLogCutAt = -1;
    // The file is held locked while a run writes it: another copy of the program on the same
    // folder running now keeps its live file, and this run goes without one.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    const int openError = fd < 0 ? errno : 0;
    if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        vnk::Prompt::BeepAndShow(
            "The retrieve file " + path +
                " is being written by a run of another copy of the program.\n\nCrash recovery "
                "is off for this run: its data cannot be retrieved if the program stops before "
                "they are saved.",
            vnk::MB_OK | vnk::MB_ICONEXCLAMATION, "Warning");
        return;
    }
    const std::time_t now = std::time(nullptr);
    std::tm lt{};
    localtime_r(&now, &lt);
    const int32_t start[6] = {lt.tm_year + 1900, lt.tm_mon + 1, lt.tm_mday,
                              lt.tm_hour,        lt.tm_min,     lt.tm_sec};
    std::copy_n(start, 6, e.m_anLogStart);
    e.m_dwLastFlush = e.m_dwLastLogRecord = vnk::GetTickCount();
    int err = openError;
    // A file of the run's own kind stays as the last run left it until this run takes it:
    // a run its procedure refuses before its first value leaves it whole.
    struct stat st {};
    if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        e.m_fileLog = ::fdopen(fd, "wb");
        if (!e.m_fileLog) {
            err = errno;
            ::close(fd);
        }
        if (e.m_fileLog) e.m_bLogOpen = e.m_bLogTakePending = 1;
    } else {
        if (fd >= 0) {
            err = errno ? errno : EIO;
            ::close(fd);
        }
        // A file this run cannot open or empty (another user's, a link to a folder that is
        // gone, a device) goes, and the run makes its own in its place. The previous run's
        // file goes in any case: a run that cannot write its own must not leave an older run
        // behind to be retrieved as the last one.
        ::unlink(path.c_str());
        const int made = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (made >= 0 && ::flock(made, LOCK_EX | LOCK_NB) == 0 &&
            (e.m_fileLog = ::fdopen(made, "wb")) != nullptr)
            err = 0;
        else if (made >= 0) ::close(made);
        bool emptied = false;
        if (e.m_fileLog) {
            e.m_bLogOpen = 1;
            err = EmptyForThisRun(e, emptied); // a full disk takes no header
        }
    }
    if (!err) return;
    if (e.m_fileLog) {
        ::unlink(path.c_str());
        Drop(e);
    }
    std::string text = "The retrieve file " + path + " cannot be written: " + std::strerror(err) +
                       ".\n\nThe run goes on, but its data cannot be retrieved if the program "
                       "stops before they are saved.";
    if (::access(path.c_str(), F_OK) == 0)
        text += "\nThe retrieve file left there is not this run's.";
    vnk::Prompt::BeepAndShow(text, vnk::MB_OK | vnk::MB_ICONEXCLAMATION, "Warning");
}

void TakeRetrieveLog(CRunEngine& e)
{
    if (!e.m_bLogTakePending || !e.m_fileLog) return;
    bool emptied = false;
    const int err = EmptyForThisRun(e, emptied);
    if (!err) return;
    errno = err;
    if (emptied) {
        CutRetrieveLog(e);
        return;
    }
    // The last run's file could not be emptied: it stays whole, and this run goes without one.
    Drop(e);
    vnk::Prompt::Notice("The retrieve file " + vnk::SettingsFile(".tmp") +
                            " cannot be written: " + std::strerror(err) +
                            ".\n\nThe run goes on, but its data cannot be retrieved if the "
                            "program stops before they are saved.",
                        vnk::MB_ICONEXCLAMATION, "Warning");
}

void ReleaseRetrieveLog(CRunEngine& e)
{
    if (e.m_bLogTakePending && e.m_fileLog) Drop(e);
    else CloseRetrieveLog(e);
}

void SettleRetrieveHeader(CRunEngine& e)
{
    e.m_bLogHeaderPending = 0;
    if (!e.m_fileLog) return;
    // Nothing follows the header yet: it is written over in place, which takes no room.
    if (std::fflush(e.m_fileLog) != 0 || std::fseek(e.m_fileLog, 0, SEEK_SET) != 0) {
        CutRetrieveLog(e);
        return;
    }
    WriteHeaderAtRunStartTimes(e);
    if (std::ferror(e.m_fileLog) || std::fseek(e.m_fileLog, 0, SEEK_END) != 0) CutRetrieveLog(e);
}

void CutRetrieveLog(CRunEngine& e)
{
    if (!e.m_fileLog) return;
    const int error = errno ? errno : EIO;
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
    // Nothing is pending for a file that is gone: not its header, not its take.
    e.m_bLogTakePending = e.m_bLogHeaderPending = e.m_bLogUnflushed = 0;
    e.m_nLogCutAt = int32_t(std::min<size_t>(whole, size_t(INT32_MAX)));
    // Said now, in a box that does not hold the run up.
    vnk::Prompt::Notice("Crash recovery stopped at point " + std::to_string(e.m_nLogCutAt) +
                            ": the retrieve file " + vnk::SettingsFile(".tmp") +
                            " could not be written further (" + std::strerror(error) +
                            ").\n\nThe run goes on. If the program stops before the data are "
                            "saved, only the points up to there can be retrieved.",
                        vnk::MB_ICONEXCLAMATION, "Warning");
}

void FlushIdleRetrieveLog(CRunEngine& e)
{
    if (!e.m_bLogUnflushed || !e.m_bLogOpen || !e.m_fileLog || e.m_nLogFieldsInRecord != 0) return;
    const uint32_t now = vnk::GetTickCount();
    if (now - e.m_dwLastFlush < CRunEngine::kLogFlushMs) return;
    e.m_dwLastFlush = now;
    e.m_bLogUnflushed = 0;
    if (std::fflush(e.m_fileLog) != 0) CutRetrieveLog(e);
}

void CloseRetrieveLog(CRunEngine& e)
{
    TakeRetrieveLog(e); // a run carried out without a value leaves its header
    if (e.m_bLogOpen && e.m_fileLog) {
        if (std::fflush(e.m_fileLog) != 0) CutRetrieveLog(e);
        else {
            e.m_bLogUnflushed = 0;
            std::fclose(e.m_fileLog);
            e.m_fileLog = nullptr;
            e.m_bLogOpen = 0;
        }
    }
    e.m_nLogCutAt = -1;
}
