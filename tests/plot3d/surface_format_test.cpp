// The program sets the 3D plots' default surface format before VTK's libraries are loaded:
// it must be the one VTK's OpenGL widget asks for.
#include "view/ui/Deferred3DPlots.h"

#include <QVTKOpenGLNativeWidget.h>
#include <gtest/gtest.h>

TEST(Plot3DSurfaceFormat, IsTheFormatOfVtksWidget)
{
    EXPECT_TRUE(Plot3DSurfaceFormat() == QVTKOpenGLNativeWidget::defaultFormat());
}
