// Test entry point shared by every test program: a QApplication exists for the whole run
// (offscreen unless a display is asked for), and message boxes go to the recording responder.
#include "view/ui/Deferred3DPlots.h"

#include "support/FreshSettings.h"
#include <QApplication>
#include <QSurfaceFormat>

#include <clocale>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The screen tests ask for the X server; without a display they run offscreen and skip.
    if (std::string(std::getenv("QT_QPA_PLATFORM")) == "xcb" && !std::getenv("DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The 3D plots' OpenGL widgets take their surface format from the default, which must be
    // set before the application exists. It is the program's own (the 3D widget's format), so a
    // program whose tests draw no 3D plot loads none of the 3D libraries.
    QSurfaceFormat::setDefaultFormat(Plot3DSurfaceFormat());
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    // Link: tests never reach the machine's serial ports; a test maps the port it needs
    // (tests/support/InstrumentProcess.h).
    for (int n = 1; n <= 12; ++n) {
        const std::string var = "VNK_COM" + std::to_string(n);
        if (!std::getenv(var.c_str()))
            setenv(var.c_str(), ("/nonexistent/vnk-test-com" + std::to_string(n)).c_str(), 1);
    }
    vnk::test::QuietNewUserDefaults();
    return RUN_ALL_TESTS();
}
