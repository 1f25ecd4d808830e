/*
 * Turns SVG text into a QImage in one forward pass over the XML, painting each shape as its start
 * tag is met, so later shapes cover earlier ones. RenderSvgDrawing maps the viewBox onto the image
 * and keeps a stack of styles that grows with each start tag and shrinks with each end tag.
 * TakeStyle lays an element's own attributes over the inherited style, Points and PathData turn
 * text into geometry through Tokens, and Draw paints the result. Nothing is kept between calls.
 */
#include "res/SvgDrawing.h"

#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <vector>

namespace res {

namespace {

// What one element paints with. The defaults reach only the bottom of the style stack; each
// element below the root begins as a copy of its parent's style.
struct Style {
    QString fill = "black";
    QString stroke = "none";
    double strokeWidth = 1;
    Qt::PenCapStyle cap = Qt::FlatCap;
    Qt::PenJoinStyle join = Qt::MiterJoin;
    QVector<qreal> dashes;
    double opacity = 1;
};

// A missing attribute and text that is not wholly a number, such as "12px", both fail the
// conversion and give the fallback.
double Number(const QXmlStreamAttributes& a, const char* name, double fallback = 0)
{
    bool ok = false;
    const double v = a.value(QLatin1String(name)).toDouble(&ok);
    return ok ? v : fallback;
}

void TakeStyle(const QXmlStreamAttributes& a, Style& s)
{
    if (a.hasAttribute("fill")) s.fill = a.value("fill").toString();
    if (a.hasAttribute("stroke")) s.stroke = a.value("stroke").toString();
    if (a.hasAttribute("stroke-width")) s.strokeWidth = Number(a, "stroke-width", 1);
    // Opacity multiplies instead of replacing: a shape of 0.5 inside a group of 0.5 is painted at
    // 0.25.
    if (a.hasAttribute("opacity")) s.opacity *= Number(a, "opacity", 1);
    if (a.hasAttribute("stroke-linecap")) {
        const auto v = a.value("stroke-linecap");
        s.cap = v == QLatin1String("round")    ? Qt::RoundCap
                : v == QLatin1String("square") ? Qt::SquareCap
                                               : Qt::FlatCap;
    }
    if (a.hasAttribute("stroke-linejoin")) {
        const auto v = a.value("stroke-linejoin");
        s.join = v == QLatin1String("round")   ? Qt::RoundJoin
                 : v == QLatin1String("bevel") ? Qt::BevelJoin
                                               : Qt::MiterJoin;
    }
    if (a.hasAttribute("stroke-dasharray")) {
        // The element's own list replaces the inherited one, so "4 2" gives two entries whatever
        // the parent had. A list left empty means a solid line in Draw.
        s.dashes.clear();
        const QString text = a.value("stroke-dasharray").toString();
        for (const QString& part : text.split(QRegularExpression("[ ,]+"), Qt::SkipEmptyParts))
            s.dashes.push_back(part.toDouble());
    }
}

// The numbers of a points list or a path's data, with the command letters between them.
class Tokens {
public:
    explicit Tokens(const QString& text) : m_text(text) {}
    void SkipSeparators()
    {
        while (m_pos < m_text.size() && (m_text[m_pos].isSpace() || m_text[m_pos] == ',')) ++m_pos;
    }
    bool AtEnd()
    {
        SkipSeparators();
        return m_pos >= m_text.size();
    }
    // 'e' and 'E' are left out because they belong to a number's exponent.
    bool AtCommand()
    {
        SkipSeparators();
        return m_pos < m_text.size() && m_text[m_pos].isLetter() && m_text[m_pos] != 'e' &&
               m_text[m_pos] != 'E';
    }
    // Reads without a bounds check, so AtCommand must have returned true just before; that call
    // also moved past the separators.
    QChar Command() { return m_text[m_pos++]; }
    // Takes the longest run that still reads as one number. A second dot or an inner sign ends it,
    // so "1.5.5" reads as 1.5 and 0.5, and "10-5" as 10 and -5. When no character fits, v and the
    // position stay as they were.
    bool Number(double& v)
    {
        SkipSeparators();
        const int start = m_pos;
        if (m_pos < m_text.size() && (m_text[m_pos] == '-' || m_text[m_pos] == '+')) ++m_pos;
        bool dot = false;
        while (m_pos < m_text.size()) {
            const QChar c = m_text[m_pos];
            if (c.isDigit()) {
                ++m_pos;
            } else if (c == '.' && !dot) {
                dot = true;
                ++m_pos;
            } else if ((c == 'e' || c == 'E') && m_pos > start) {
                ++m_pos;
                // The exponent's sign is taken here because a sign elsewhere starts the next
                // number; "1e-3" is one value.
                if (m_pos < m_text.size() && (m_text[m_pos] == '-' || m_text[m_pos] == '+'))
                    ++m_pos;
            } else {
                break;
            }
        }
        if (m_pos == start) return false;
        bool ok = false;
        v = m_text.mid(start, m_pos - start).toDouble(&ok);
        return ok;
    }

private:
    QString m_text;
    int m_pos = 0;
};

// Stops at the first incomplete pair, so "0,0 10,0 5" gives two points and the lone 5 is dropped.
QPolygonF Points(const QString& text)
{
    QPolygonF poly;
    Tokens t(text);
    double x, y;
    while (t.Number(x) && t.Number(y)) poly << QPointF(x, y);
    return poly;
}

// Missing numbers or an unsupported command end the reading, and the path built up to there is
// returned. Each branch reads its numbers before it changes cur or the path, so no half-read
// segment is added.
QPainterPath PathData(const QString& d)
{
    QPainterPath path;
    Tokens t(d);
    QPointF cur, start, control; // control: the last curve's second control point
    QChar cmd, last;
    while (!t.AtEnd()) {
        // Without a new letter the previous command repeats: "L 1 1 2 2" draws two lines.
        if (t.AtCommand()) cmd = t.Command();
        // No command is in force before the first letter or after a Z. Numbers found there would
        // not be consumed by any branch, so reading stops.
        if (cmd.isNull()) break;
        const bool rel = cmd.isLower();
        const QPointF base = rel ? cur : QPointF();
        // The previous command has to be saved before last is overwritten, since the smooth curves
        // depend on it.
        const QChar was = last.toUpper();
        last = cmd;
        // The reflected control point of a smooth curve (the point itself after no curve).
        const QPointF reflected =
            (was == 'C' || was == 'S' || was == 'Q' || was == 'T') ? 2 * cur - control : cur;
        double a[6];
        auto read = [&](int n) {
            for (int i = 0; i < n; ++i)
                if (!t.Number(a[i])) return false;
            return true;
        };
        switch (cmd.toUpper().unicode()) {
        case 'M':
            if (!read(2)) return path;
            cur = base + QPointF(a[0], a[1]);
            path.moveTo(cur);
            start = cur;
            cmd = rel ? 'l' : 'L'; // further pairs are lines
            break;
        case 'L':
            if (!read(2)) return path;
            cur = base + QPointF(a[0], a[1]);
            path.lineTo(cur);
            break;
        case 'H':
            if (!read(1)) return path;
            // Only x changes, so base, which would shift both axes, is not used here.
            cur.setX(rel ? cur.x() + a[0] : a[0]);
            path.lineTo(cur);
            break;
        case 'V':
            if (!read(1)) return path;
            cur.setY(rel ? cur.y() + a[0] : a[0]);
            path.lineTo(cur);
            break;
        case 'C':
            if (!read(6)) return path;
            path.cubicTo(base + QPointF(a[0], a[1]), base + QPointF(a[2], a[3]),
                         base + QPointF(a[4], a[5]));
            control = base + QPointF(a[2], a[3]);
            cur = base + QPointF(a[4], a[5]);
            break;
        case 'S':
            if (!read(4)) return path;
            control = base + QPointF(a[0], a[1]);
            // After a C that ended at (10, 0) with its second control point at (8, 3), the
            // reflected point is (12, -3), which keeps the tangent continuous.
            path.cubicTo(reflected, control, base + QPointF(a[2], a[3]));
            cur = base + QPointF(a[2], a[3]);
            break;
        case 'Q':
            if (!read(4)) return path;
            control = base + QPointF(a[0], a[1]);
            path.quadTo(control, base + QPointF(a[2], a[3]));
            cur = base + QPointF(a[2], a[3]);
            break;
        case 'T':
            if (!read(2)) return path;
            // Only a quadratic curve before this one gives a point to reflect. Otherwise the
            // control point is the current point and the segment is a straight line.
            control = (was == 'Q' || was == 'T') ? reflected : cur;
            path.quadTo(control, base + QPointF(a[0], a[1]));
            cur = base + QPointF(a[0], a[1]);
            break;
        case 'Z':
            path.closeSubpath();
            cur = start;
            // Z takes no numbers, so repeating it would consume nothing and loop forever; clearing
            // the command makes a stray number end the path.
            cmd = QChar();
            break;
        default: return path; // outside what the drawings use
        }
    }
    return path;
}

// Fills first so that the inner half of the stroke lies over the fill. The opacity is set for each
// shape, or the one before would carry over. A width of 0 is not stroked, because Qt would draw
// such a pen one pixel wide.
void Draw(QPainter& p, const QPainterPath& shape, const Style& s, bool fillable)
{
    p.setOpacity(s.opacity);
    if (fillable && s.fill != QLatin1String("none")) p.fillPath(shape, QColor(s.fill));
    if (s.stroke != QLatin1String("none") && s.strokeWidth > 0) {
        QPen pen(QColor(s.stroke), s.strokeWidth, Qt::SolidLine, s.cap, s.join);
        if (!s.dashes.isEmpty()) pen.setDashPattern(s.dashes);
        p.strokePath(shape, pen);
    }
}

} // namespace

QImage RenderSvgDrawing(const QByteArray& svg, const QSize& size)
{
    QXmlStreamReader xml(svg);
    if (!xml.readNextStartElement() || xml.name() != QLatin1String("svg")) return QImage();
    // Without a viewBox of four numbers, one drawing unit is one pixel.
    QRectF box(0, 0, size.width(), size.height());
    const QStringList view =
        xml.attributes().value("viewBox").toString().split(' ', Qt::SkipEmptyParts);
    if (view.size() == 4)
        box =
            QRectF(view[0].toDouble(), view[1].toDouble(), view[2].toDouble(), view[3].toDouble());
    // Keeps the scale below from dividing by zero or turning negative. Numbers that cannot be read
    // convert to 0 and end here too.
    if (box.width() <= 0 || box.height() <= 0) return QImage();

    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size.width() / box.width(), size.height() / box.height());
    // Being applied after scale, this shift is in drawing units. With viewBox "10 10 32 30" and a
    // 16 by 15 image the scale is 0.5, and drawing point (10, 10) lands on pixel (0, 0).
    p.translate(-box.topLeft());

    // The first entry is the root's style and stays for the whole pass.
    std::vector<Style> styles(1);
    TakeStyle(xml.attributes(), styles.back());
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement) {
            // Every start tag below the root pushed one style, even for elements that draw
            // nothing, so each end tag pops one. The root's own end tag has no push to undo, hence
            // the size check.
            if (styles.size() > 1) styles.pop_back();
            continue;
        }
        if (token != QXmlStreamReader::StartElement) continue;
        const QXmlStreamAttributes a = xml.attributes();
        styles.push_back(styles.back());
        // Taken after the push, which may move the vector's storage.
        Style& s = styles.back();
        TakeStyle(a, s);
        const auto name = xml.name();
        QPainterPath shape;
        bool fillable = true;
        if (name == QLatin1String("rect")) {
            const double rx = Number(a, "rx");
            // A lone rx rounds both directions, as ry falls back to it; with neither, the corners
            // are square.
            shape.addRoundedRect(Number(a, "x"), Number(a, "y"), Number(a, "width"),
                                 Number(a, "height"), rx, Number(a, "ry", rx));
        } else if (name == QLatin1String("circle")) {
            const double r = Number(a, "r");
            shape.addEllipse(QPointF(Number(a, "cx"), Number(a, "cy")), r, r);
        } else if (name == QLatin1String("ellipse")) {
            shape.addEllipse(QPointF(Number(a, "cx"), Number(a, "cy")), Number(a, "rx"),
                             Number(a, "ry"));
        } else if (name == QLatin1String("line")) {
            shape.moveTo(Number(a, "x1"), Number(a, "y1"));
            shape.lineTo(Number(a, "x2"), Number(a, "y2"));
            fillable = false;
        } else if (name == QLatin1String("polyline") || name == QLatin1String("polygon")) {
            const QPolygonF poly = Points(a.value("points").toString());
            if (!poly.isEmpty()) {
                shape.addPolygon(poly);
                // addPolygon leaves the outline open. Closing it gives a polygon its last side and
                // a proper join, while a polyline keeps two free ends.
                if (name == QLatin1String("polygon")) shape.closeSubpath();
            }
        } else if (name == QLatin1String("path")) {
            shape = PathData(a.value("d").toString());
        } else {
            // Groups and unknown elements paint nothing themselves, but the style pushed for them
            // stays for their children.
            continue;
        }
        Draw(p, shape, s, fillable);
    }
    // The painter still refers to the image and has to let go before it is returned.
    p.end();
    // An XML error found late discards what was already painted, so a caller does not get a
    // partial drawing.
    return xml.hasError() ? QImage() : image;
}

} // namespace res
