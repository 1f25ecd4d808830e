#pragma once
// Switches the whole C library to a comma-decimal locale (de_DE.UTF-8) for one scope, so a
// test can show that files, macros and frames do not depend on the locale:
//   ScopedCommaLocale comma;
//   if (!comma.Active()) GTEST_SKIP() << comma.Why();
// When the system has no such locale, the build compiles it into its folder.
#include <string>

namespace vnk::test {

class ScopedCommaLocale {
public:
    ScopedCommaLocale();
    ~ScopedCommaLocale();
    ScopedCommaLocale(const ScopedCommaLocale&) = delete;
    ScopedCommaLocale& operator=(const ScopedCommaLocale&) = delete;

    bool Active() const { return m_active; }
    const std::string& Why() const { return m_why; }

private:
    bool m_active = false;
    std::string m_old;
    std::string m_why;
};

} // namespace vnk::test
