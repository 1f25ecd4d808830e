/*
 * Maps command numbers to drawing resources and hands out icons whose pixels are made on first
 * use. ToolbarIcon registers the resources, asks ToolbarDrawing for a path and wraps that path in
 * a DrawingIconEngine. The engine renders the drawing through DrawnIcon at the first request from
 * Qt, keeps the result and forwards later requests to it.
 */
#include "res/ToolbarIcons.h"

#include "document/CommandIds.h"
#include "res/ResourceTables.h"
#include "res/SvgDrawing.h"

#include <QFile>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <utility>

// The drawings live in a static library: their resource must be registered by a call.
static void LoadToolbarResources() { Q_INIT_RESOURCE(toolbar); }

namespace res {

namespace {

struct SDrawing {
    // Searched from the top, so the first entry with a matching number wins. The name is the
    // file's base name: ID_ZOOM_IN leads to ":/toolbar/zoom.svg".
    unsigned nID;
    const char* pszName;
};

const SDrawing kDrawings[] = {
    {ID_FILE_NEW, "file-new"},
    {ID_FILE_OPEN, "file-open"},
    {ID_FILE_SAVE_AS, "file-save-as"},
    {ID_FILE_PRINT, "file-print"},
    {ID_SYSTEM, "system"},
    {ID_TECHNIQUE, "technique"},
    {ID_PARAMETERS, "parameters"},
    {ID_RUN_EXPERIMENT, "run"},
    {ID_PAUSE_RESUME, "pause"},
    {ID_STOP_RUN, "stop"},
    {ID_REVERSE_SCAN, "reverse-scan"},
    {ID_ZERO_CURRENT, "zero-current"},
    {ID_MACRO, "macro"},
    {ID_IR_COMPENSATION, "ir-compensation"},
    {ID_FILTER_SETTING, "filter"},
    {ID_CELL, "cell"},
    {ID_SECM_PROBE, "secm-probe"},
    {ID_PRESENT_DATA_PLOT, "data-plot"},
    {ID_ZOOM_IN, "zoom"},
    {ID_MANUAL_RESULTS, "manual-results"},
    {ID_PEAK_DEFINITION, "peak-definition"},
    {ID_GRAPH_OPTIONS, "graph-options"},
    {ID_COLOR, "color"},
    {ID_FONT, "font"},
    {ID_COPY_CLIPBOARD, "copy-clipboard"},
    {ID_SMOOTH, "smooth"},
    {ID_DERIVATIVES, "derivative"},
    {ID_SEMIINTEG, "semiintegral"},
    {ID_BASELINE_FITTING, "baseline-fitting"},
    {ID_DATA_LISTING, "data-listing"},
    {ID_PROBE_STATUS, "probe-status"},
    {ID_CONTEXT_HELP, "context-help"},
    {ID_APP_ABOUT, "about"},
    {ID_CUSTOMIZE_TOOLBAR, "customize-toolbar"},
    {ID_SWITCH_TOOLBARS, "switch-toolbars"},
};

} // namespace

QString ToolbarDrawing(unsigned nID)
{
    for (const SDrawing& d : kDrawings)
        if (d.nID == nID) return QStringLiteral(":/toolbar/%1.svg").arg(d.pszName);
    // The circuit editor's buttons share the element drawing until the editor has its own.
    const std::vector<unsigned>& circuit = CircuitToolbar();
    if (std::find(circuit.begin(), circuit.end(), nID) != circuit.end())
        return QStringLiteral(":/toolbar/circuit-element.svg");
    // The empty path is what makes ToolbarIcon return a null icon.
    return {};
}

namespace {

// The drawing at 16 by 15 and at twice that.
QIcon DrawnIcon(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return QIcon();
    const QByteArray svg = file.readAll();
    QIcon icon;
    // Each size is rendered from the vector text, 16 by 15 and 32 by 30, so the larger is not a
    // blurred enlargement. A drawing that fails to render adds no pixmap.
    for (int scale : {1, 2}) {
        const QImage image = RenderSvgDrawing(svg, QSize(16 * scale, 15 * scale));
        if (!image.isNull()) icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

// A toolbar drawing rendered when it is first shown: building the toolbars at start-up
// renders none of them. What it shows, in every mode, is the rendered icon's.
class DrawingIconEngine : public QIconEngine {
public:
    explicit DrawingIconEngine(QString path) : m_path(std::move(path)) {}
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return Icon().pixmap(size, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return Icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) const override
    {
        // The base class declares this method const, yet it may be the first request and then has
        // to render, which changes the members.
        return const_cast<DrawingIconEngine*>(this)->Icon().availableSizes(mode, state);
    }
    // The copy takes over the rendered icon and the flag; one made before the first request
    // renders for itself.
    QIconEngine* clone() const override { return new DrawingIconEngine(*this); }

private:
    const QIcon& Icon()
    {
        if (!m_rendered) {
            m_icon = DrawnIcon(m_path);
            m_rendered = true;
        }
        return m_icon;
    }
    QString m_path;
    QIcon m_icon;
    // Kept apart from the icon so that a failed load is remembered too; testing m_icon for null
    // would reopen the file at every request.
    bool m_rendered = false;
};

} // namespace

QIcon ToolbarIcon(unsigned nID)
{
    // Runs once, at the first call and before a path is opened. LoadToolbarResources stands
    // outside the namespace because Q_INIT_RESOURCE cannot be used inside one.
    static const bool loaded = (LoadToolbarResources(), true);
    (void)loaded;
    const QString path = ToolbarDrawing(nID);
    if (path.isEmpty()) return QIcon();
    // The QIcon takes ownership of the engine and deletes it.
    return QIcon(new DrawingIconEngine(path));
}

} // namespace res
