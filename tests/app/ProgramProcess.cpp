/*
 * Assembles the child's environment and command line, starts it in the constructor and waits up to
 * 30 s, keeping the outcome for Started. The destructor goes through Kill, which does nothing for
 * a process that is not running.
 */
#include "ProgramProcess.h"

#include "platform/Paths.h"

#include <QProcessEnvironment>

#include <cstdlib>

namespace vnk::test {

ProgramProcess::ProgramProcess(const std::vector<std::string>& args,
                               const std::vector<std::pair<std::string, std::string>>& env,
                               const std::vector<std::string>& launcher)
{
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert("VNK_PROGRAM_DIR", QString::fromStdString(vnk::ProgramFolder()));
    e.insert("VNK_PROGRAM_NAME", QString::fromStdString(vnk::ProgramName()));
    if (const char* user = std::getenv("XDG_CONFIG_HOME")) e.insert("XDG_CONFIG_HOME", user);
    e.insert("QT_QPA_PLATFORM", "offscreen");
    // Inserted last, so the caller's entries win: a QT_QPA_PLATFORM given here replaces the
    // offscreen one.
    for (const auto& [name, value] : env)
        e.insert(QString::fromStdString(name), QString::fromStdString(value));
    QStringList list;
    // The launcher's first entry is the executable to start, so its arguments begin at index 1.
    // Launcher {"unshare", "--pid"} with args {"x"} gives the list "--pid", program path, "x";
    // without a launcher the list is just "x".
    for (size_t k = 1; k < launcher.size(); ++k) list << QString::fromStdString(launcher[k]);
    if (!launcher.empty()) list << QStringLiteral(VNK_PROGRAM_PATH);
    for (const std::string& a : args) list << QString::fromStdString(a);
    m_process.setProcessEnvironment(e);
    m_process.setProcessChannelMode(QProcess::ForwardedChannels);
    m_process.start(launcher.empty() ? QStringLiteral(VNK_PROGRAM_PATH)
                                     : QString::fromStdString(launcher.front()),
                    list);
    m_started = m_process.waitForStarted(30000);
}

std::vector<std::string> ProgramProcess::InOwnNamespace()
{
    // unshare itself stays outside the new process namespace; only with --fork does the program
    // become a child inside it, as process 1.
    return {"unshare", "--pid", "--fork", "--mount-proc", "--kill-child=SIGKILL"};
}

ProgramProcess::~ProgramProcess() { Kill(); }

void ProgramProcess::Kill()
{
    if (m_process.state() == QProcess::NotRunning) return;
    m_process.kill();
    m_process.waitForFinished(30000);
}

} // namespace vnk::test
