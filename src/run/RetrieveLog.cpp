#include "run/RetrieveLog.h"

#include "run/CRunEngine.h"

#include "platform/Paths.h"
#include "platform/Prompt.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

void OpenRetrieveLog(CRunEngine& e)
{
    const std::string path = vnk::SettingsFile(".tmp");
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
