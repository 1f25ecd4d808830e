#pragma once
// Names in a temporary folder that are no regular file, each with the reason a read of it is
// refused in the user's words: the folder itself, a named pipe (no writer ever comes), a
// device that never ends and a link that leads to itself.
#include "support/TempFolder.h"

#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace vnk::test {

struct OddName {
    std::string path, reason;
};

inline std::vector<OddName> MakeOddNames(const TempFolder& folder)
{
    const std::string fifo = folder.File("pipe.mcr"), loop = folder.File("loop.mcr");
    ::mkfifo(fifo.c_str(), 0600);
    ::symlink(loop.c_str(), loop.c_str());
    return {{folder.Path(), "The name is a folder, not a file."},
            {fifo, "The name is a pipe, not a file."},
            {"/dev/zero", "The name is a device, not a file."},
            {loop, "The name is a link that leads round in a loop."}};
}

} // namespace vnk::test
