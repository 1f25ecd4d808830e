#pragma once
// The toolbar's drawings are small SVG files in the program's resources. This draws the part
// of SVG they are written in: <svg> with a viewBox, <g>, <rect>, <circle>, <ellipse>,
// <line>, <polyline>, <polygon> and <path> (M L H V C S Q T Z, absolute and relative), with the
// fill, stroke, stroke-width, stroke-linecap, stroke-linejoin, stroke-dasharray and opacity
// attributes (inherited from <g>). Anything else in a file is skipped.
#include <QByteArray>
#include <QImage>
#include <QSize>

namespace res {

// The drawing scaled into an image of that size (transparent background); a null image
// when the text is not an SVG drawing.
QImage RenderSvgDrawing(const QByteArray& svg, const QSize& size);

} // namespace res
