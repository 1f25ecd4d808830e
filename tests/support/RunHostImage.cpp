/*
 * Static initialisation puts a factory into g_makeImageRunSurface; it paints on a white QImage
 * that the caller holds through the shared pointer, while the surface gets only its raw address.
 */
#include "support/RunHost.h"

#include "platform/ui/QPainterSurface.h"

#include <QImage>

namespace {

std::unique_ptr<vnk::DrawSurface> MakeImageRunSurface(int width, int height,
                                                      std::shared_ptr<QImage>& image)
{
    image = std::make_shared<QImage>(width, height, QImage::Format_RGB32);
    image->fill(Qt::white);
    return std::make_unique<vnk::QPainterSurface>(image.get());
}

const bool kInstalled = (g_makeImageRunSurface = MakeImageRunSurface, true);

} // namespace
