// Entry point of the core test programs: no QApplication and no Qt Widgets linked, so the
// link, run engine, files, numerics and macro checker are shown to work headless.
#include "support/FreshSettings.h"

#include <clocale>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    // Tests never reach the machine's serial ports; a test maps the port it needs.
    for (int n = 1; n <= 12; ++n) {
        const std::string var = "VNK_COM" + std::to_string(n);
        if (!std::getenv(var.c_str()))
            setenv(var.c_str(), ("/nonexistent/vnk-test-com" + std::to_string(n)).c_str(), 1);
    }
    vnk::test::QuietNewUserDefaults();
    return RUN_ALL_TESTS();
}
