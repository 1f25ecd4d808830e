#pragma once
// The settings as a program killed in the middle of a run on COM<g_nComPort> leaves them: the
// mark of its run left under way, made by a process that has ended since. The next document
// is the first of a new start, which finds the mark. A run id, where one is given, names the
// run as its retrieve file's header does (16 hexadecimal digits after the process).
#include <cstdint>

namespace vnk::test {
void LeaveRunUnderWay(uint64_t runId = 0);
}
