/*
 * Switches the process to a comma-decimal locale, trying the system's copy first and then, through
 * LOCPATH, one the build made, and counts it active only once printf really writes 0,5.
 */
#include "support/CommaLocale.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace vnk::test {
namespace {

const char kLocale[] = "de_DE.UTF-8";

// The locale the build compiled into <test output>/locales (tests/CMakeLists.txt); true when
// it is there.
bool UseBuiltLocale(std::string& why)
{
    const std::filesystem::path root = std::filesystem::path(VNK_TEST_OUTPUT_DIR) / "locales";
    if (!std::filesystem::exists(root / kLocale / "LC_NUMERIC")) {
        why = "de_DE.UTF-8 is not installed, and the build could not compile it into " +
              root.string();
        return false;
    }
    ::setenv("LOCPATH", root.c_str(), 1);
    return true;
}

} // namespace

ScopedCommaLocale::ScopedCommaLocale()
{
    // Copied at once, since the next setlocale call may overwrite the string it returns.
    m_old = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, kLocale)) {
        if (!UseBuiltLocale(m_why) || !std::setlocale(LC_ALL, kLocale)) {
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
    // LC_NUMERIC ends as "C" whatever it was before, so later code prints 0.5 with a point.
    std::setlocale(LC_NUMERIC, "C");
}

} // namespace vnk::test
