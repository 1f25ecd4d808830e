#include "res/ToolbarIcons.h"

#include "document/CommandIds.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace res {

namespace {

void Letters(QPainter& p, const QString& text, const QColor& color)
{
    QFont f = p.font();
    f.setPixelSize(text.size() > 1 ? 8 : 11);
    f.setBold(true);
    p.setFont(f);
    p.setPen(color);
    p.drawText(QRect(0, 0, 16, 15), Qt::AlignCenter, text);
}

void Wave(QPainter& p, const QColor& color)
{
    QPainterPath path;
    path.moveTo(1, 11);
    path.cubicTo(5, 11, 5, 2, 8, 4);
    path.cubicTo(11, 6, 11, 12, 15, 8);
    p.setPen(QPen(color, 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

} // namespace

QIcon ToolbarIcon(unsigned nID)
{
    QPixmap pm(16, 15);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink(30, 30, 30), blue(20, 70, 180), green(0, 130, 40), red(190, 20, 20);
    switch (nID) {
    case ID_FILE_NEW:
        p.setPen(ink);
        p.setBrush(Qt::white);
        p.drawRect(3, 1, 9, 12);
        break;
    case ID_FILE_OPEN:
        p.setPen(ink);
        p.setBrush(QColor(230, 200, 90));
        p.drawRect(1, 4, 13, 9);
        break;
    case ID_FILE_SAVE_AS:
        p.setPen(ink);
        p.setBrush(blue);
        p.drawRect(2, 1, 12, 12);
        p.setBrush(Qt::white);
        p.drawRect(4, 2, 8, 4);
        break;
    case ID_FILE_PRINT:
        p.setPen(ink);
        p.setBrush(Qt::lightGray);
        p.drawRect(1, 6, 14, 6);
        p.setBrush(Qt::white);
        p.drawRect(4, 1, 8, 5);
        break;
    case ID_RUN_EXPERIMENT: {
        p.setPen(Qt::NoPen);
        p.setBrush(green);
        const QPointF tri[3] = {{4, 2}, {13, 7.5}, {4, 13}};
        p.drawPolygon(tri, 3);
        break;
    }
    case ID_PAUSE_RESUME:
        p.setPen(Qt::NoPen);
        p.setBrush(blue);
        p.drawRect(4, 2, 3, 11);
        p.drawRect(9, 2, 3, 11);
        break;
    case ID_STOP_RUN:
        p.setPen(Qt::NoPen);
        p.setBrush(red);
        p.drawRect(3, 2, 10, 10);
        break;
    case ID_REVERSE_SCAN: {
        p.setPen(QPen(blue, 1.5));
        p.drawLine(2, 7, 14, 7);
        const QPointF head[3] = {{2, 7}, {6, 3}, {6, 11}};
        p.setBrush(blue);
        p.drawPolygon(head, 3);
        break;
    }
    case ID_PRESENT_DATA_PLOT:
        p.setPen(ink);
        p.drawLine(1, 1, 1, 13);
        p.drawLine(1, 13, 15, 13);
        Wave(p, blue);
        break;
    case ID_ZOOM_IN:
        p.setPen(QPen(ink, 1.5));
        p.drawEllipse(2, 1, 8, 8);
        p.drawLine(9, 8, 14, 13);
        break;
    case ID_SMOOTH:
        Wave(p, green);
        break;
    case ID_PROBE_STATUS:
    case ID_SECM_PROBE:
        p.setPen(ink);
        p.setBrush(QColor(120, 120, 200));
        p.drawRect(6, 1, 4, 8);
        p.drawLine(8, 9, 8, 14);
        break;
    case ID_CONTEXT_HELP:
        Letters(p, "?", blue);
        break;
    case ID_APP_ABOUT:
        Letters(p, "i", blue);
        break;
    case ID_SYSTEM: Letters(p, "Sys", ink); break;
    case ID_TECHNIQUE: Letters(p, "T", blue); break;
    case ID_PARAMETERS: Letters(p, "P", blue); break;
    case ID_ZERO_CURRENT: Letters(p, "0", red); break;
    case ID_MACRO: Letters(p, "M", ink); break;
    case ID_IR_COMPENSATION: Letters(p, "iR", ink); break;
    case ID_FILTER_SETTING: Letters(p, "F", ink); break;
    case ID_CELL: Letters(p, "C", green); break;
    case ID_MANUAL_RESULTS: Letters(p, "MR", ink); break;
    case ID_PEAK_DEFINITION: Letters(p, "Pk", ink); break;
    case ID_GRAPH_OPTIONS: Letters(p, "G", ink); break;
    case ID_COLOR: Letters(p, "Co", red); break;
    case ID_FONT: Letters(p, "A", ink); break;
    case ID_COPY_CLIPBOARD: Letters(p, "Cb", ink); break;
    case ID_DERIVATIVES: Letters(p, "d", ink); break;
    case ID_SEMIINTEG: Letters(p, "½", ink); break;
    case ID_BASELINE_FITTING: Letters(p, "BL", ink); break;
    case ID_DATA_LISTING: Letters(p, "≡", ink); break;
    case ID_CUSTOMIZE_TOOLBAR: Letters(p, "»", ink); break;
    default: Letters(p, QString::number(nID % 100), ink); break;
    }
    p.end();
    return QIcon(pm);
}

} // namespace res
