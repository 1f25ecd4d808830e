#pragma once
// The program itself in a process of its own, on the program folder and the per-user folder of
// this test process (a second copy of the program on the same settings), without a display:
//   ProgramProcess copy({"/runmacro:" + macro}, {{"VNK_COM3", "/nonexistent"}});
//   ASSERT_TRUE(copy.Started());
//   copy.Kill();                  // as kill -9
// A box it shows waits for ever; the destructor kills a copy still running. A launcher runs the
// program in a setting of its own (a process namespace: ProgramProcess::InOwnNamespace()).
#include <QProcess>

#include <string>
#include <utility>
#include <vector>

namespace vnk::test {

class ProgramProcess {
public:
    explicit ProgramProcess(const std::vector<std::string>& args,
                            const std::vector<std::pair<std::string, std::string>>& env = {},
                            const std::vector<std::string>& launcher = {});
    // A launcher that starts the program as the first process of a process namespace of its
    // own, with its own /proc (as a container does); killing the launcher kills the program.
    static std::vector<std::string> InOwnNamespace();
    ~ProgramProcess();
    ProgramProcess(const ProgramProcess&) = delete;
    ProgramProcess& operator=(const ProgramProcess&) = delete;

    bool Started() const { return m_started; }
    // SIGKILL, and the process reaped.
    void Kill();

private:
    QProcess m_process;
    bool m_started = false;
};

} // namespace vnk::test
