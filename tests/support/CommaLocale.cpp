#include "support/CommaLocale.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace vnk::test {
namespace {

const char kLocale[] = "de_DE.UTF-8";

// Compiles the locale into <test output>/locales unless it is there; true when usable.
bool BuildLocale(std::string& why)
{
    namespace fs = std::filesystem;
    const fs::path root = fs::path(VNK_TEST_OUTPUT_DIR) / "locales";
    if (!fs::exists(root / kLocale)) {
        std::error_code ec;
        fs::create_directories(root, ec);
        const fs::path tmp = root / ("tmp-" + std::to_string(::getpid()));
        const std::string cmd =
            "localedef -i de_DE -f UTF-8 '" + tmp.string() + "' >/dev/null 2>&1";
        if (std::system(cmd.c_str()) != 0 && !fs::exists(tmp)) {
            why = "de_DE.UTF-8 not installed and localedef failed";
            return false;
        }
        fs::rename(tmp, root / kLocale, ec); // another test may have won the race
        fs::remove_all(tmp, ec);
    }
    ::setenv("LOCPATH", root.c_str(), 1);
    return true;
}

} // namespace

ScopedCommaLocale::ScopedCommaLocale()
{
    m_old = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, kLocale)) {
        if (!BuildLocale(m_why) || !std::setlocale(LC_ALL, kLocale)) {
            if (m_why.empty()) m_why = "de_DE.UTF-8 not available";
            return;
        }
    }
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.1f", 0.5);
    m_active = std::string(buf) == "0,5";
    if (!m_active) m_why = "de_DE.UTF-8 does not use a decimal comma";
}

ScopedCommaLocale::~ScopedCommaLocale()
{
    std::setlocale(LC_ALL, m_old.c_str());
    std::setlocale(LC_NUMERIC, "C");
}

} // namespace vnk::test
