/*
 * Rearranges the widgets of an already built table dialog into grids and two columns, creating
 * only captions and layouts. Group boxes are found by their title and controls by their id, so
 * both must match what the dialog was built with; what is not found is left out without a message.
 * The old layouts are deleted first, which leaves the widgets alive as children of their parents,
 * and the controls are then placed again one by one. It must run after the dialog's controls
 * exist.
 */
#include "stage/ui/ProbeControlLayout.h"

#include "platform/ui/CTableDialog.h"
#include "stage/ui/CProbeControlDlg730.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

namespace {

using Dlg = vnk::ui::CTableDialog;

// The title must match exactly. A caption reworded in the dialog's table gives null here, and that
// box is then neither regridded nor added to a column.
QGroupBox* Box(QWidget& content, const char* caption)
{
    for (QGroupBox* b : content.findChildren<QGroupBox*>())
        if (b->title() == QLatin1String(caption)) return b;
    return nullptr;
}

// Relies on the label having the field as its buddy. The field must not be null: a label without a
// buddy would then match.
QLabel* LabelOf(QWidget& content, const QWidget* field)
{
    for (QLabel* l : content.findChildren<QLabel*>())
        if (l->buddy() == field) return l;
    return nullptr;
}

// A new grid in place of the box's form.
QGridLayout* Regrid(QGroupBox& box)
{
    // A widget holds one layout at a time, so the old one has to go before the new grid can be
    // installed. A control of the box that is not placed again keeps its last geometry and is no
    // longer laid out.
    delete box.layout();
    return new QGridLayout(&box);
}

// The label is created without a parent; adding it to a grid installed on a box makes that box its
// owner. It gets no buddy, so LabelOf does not find it for a field.
QLabel* Caption(QGridLayout& grid, const char* text, int row, int column)
{
    auto* label = new QLabel(QString::fromLatin1(text));
    label->setTextFormat(Qt::PlainText);
    grid.addWidget(label, row, column);
    return label;
}

// The control at (row, column); its own label is hidden where the grid's captions say the same,
// and a number field keeps room for the widest number it shows.
void Put(Dlg& dlg, QWidget& content, QGridLayout& grid, int id, int row, int column,
         bool hideLabel = true)
{
    QWidget* w = dlg.Item(id);
    if (!w) return;
    // A hidden label stays a child of its box; left visible, it would stand at its old place over
    // the new grid.
    if (QLabel* label = LabelOf(content, w); label && hideLabel) label->hide();
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        const int frame = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit);
        // The width follows the field's own font: if the sample text measures 70 pixels and the
        // frame 2, the minimum is 70 + 4 + 12 = 86.
        edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("-50000.000")) +
                              2 * frame + 12);
    }
    grid.addWidget(w, row, column);
}

// A jog bar between the names of its two ends, wide enough to aim.
void PutBar(Dlg& dlg, QWidget& content, QGridLayout& grid, int id, const char* low,
            const char* high, int row, int column)
{
    // The cast gives null both for a missing control and for one that is no scroll bar, and the
    // row then has neither bar nor end names.
    auto* bar = qobject_cast<QScrollBar*>(dlg.Item(id));
    if (!bar) return;
    if (QLabel* label = LabelOf(content, bar)) label->hide();
    Caption(grid, low, row, column)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    bar->setMinimumWidth(120);
    grid.addWidget(bar, row, column + 1);
    Caption(grid, high, row, column + 2);
}

// Control ids of one axis, filled by position in the tables below, so the order of these members
// matters.
struct AxisRow {
    int abs, rel, zero, travel, move, bar;
};

// Absolute, Relative, Zero, Travel, Move and the jog bar of each axis in a row.
void ArrangeAxes(Dlg& dlg, QWidget& content, QGroupBox* box, const AxisRow (&axes)[3])
{
    if (!box) return;
    // The grid belongs to the box, so the reference stays good after this function returns. Row 0
    // holds the captions, which is why axis a goes to row a + 1.
    QGridLayout& grid = *Regrid(*box);
    Caption(grid, "Absolute (um)", 0, 1);
    Caption(grid, "Relative (um)", 0, 2);
    Caption(grid, "Travel (um)", 0, 4);
    static const char* const kAxes[3] = {"X:", "Y:", "Z:"};
    static const char* const kEnds[3][2] = {{"Left", "Right"}, {"Rear", "Front"}, {"Up", "Down"}};
    for (int a = 0; a < 3; ++a) {
        const AxisRow& r = axes[a];
        Caption(grid, kAxes[a], a + 1, 0);
        Put(dlg, content, grid, r.abs, a + 1, 1);
        Put(dlg, content, grid, r.rel, a + 1, 2);
        Put(dlg, content, grid, r.zero, a + 1, 3);
        Put(dlg, content, grid, r.travel, a + 1, 4);
        Put(dlg, content, grid, r.move, a + 1, 5);
        // The bar takes three columns, 6 to 8: low end, bar, high end.
        PutBar(dlg, content, grid, r.bar, kEnds[a][0], kEnds[a][1], a + 1, 6);
    }
}

// The four stored positions: X, Y, Z, Set and Goto in a row each.
void ArrangeStored(Dlg& dlg, QWidget& content, QGroupBox* box)
{
    if (!box) return;
    QGridLayout& grid = *Regrid(*box);
    Caption(grid, "X:", 0, 1)->setAlignment(Qt::AlignCenter);
    Caption(grid, "Y:", 0, 2)->setAlignment(Qt::AlignCenter);
    Caption(grid, "Z:", 0, 3)->setAlignment(Qt::AlignCenter);
    // The Set and Goto ids interleave irregularly (1484 is a Goto, 1485 a Set), so they are listed
    // rather than computed.
    static const int kSet[4] = {1483, 1485, 1486, 1487};
    static const int kGoto[4] = {1484, 1488, 1489, 1490};
    static const char* const kNames[4] = {"Position 1", "Position 2", "Position 3", "Position 4"};
    for (int p = 0; p < 4; ++p) {
        Caption(grid, kNames[p], p + 1, 0);
        // The position fields are numbered without gaps, three to a position: Y of Position 3 is
        // 1471 + 3 x 2 + 1 = 1478, and the last one is 1482.
        for (int a = 0; a < 3; ++a) Put(dlg, content, grid, 1471 + 3 * p + a, p + 1, a + 1);
        Put(dlg, content, grid, kSet[p], p + 1, 4);
        Put(dlg, content, grid, kGoto[p], p + 1, 5);
    }
}

// The full ranges under their one caption, an axis a row with its calibration button.
void ArrangeCalibration(Dlg& dlg, QWidget& content, QGroupBox* box)
{
    if (!box) return;
    QGridLayout& grid = *Regrid(*box);
    Caption(grid, "Full Range (um)", 0, 1);
    static const char* const kAxes[3] = {"X:", "Y:", "Z:"};
    static const int kRange[3] = {1339, 1340, 1341};
    // In axis order, not id order: the X button has the highest id.
    static const int kCalibrate[3] = {1345, 1342, 1343};
    for (int a = 0; a < 3; ++a) {
        Caption(grid, kAxes[a], a + 1, 0);
        Put(dlg, content, grid, kRange[a], a + 1, 1);
        Put(dlg, content, grid, kCalibrate[a], a + 1, 2);
    }
}

void AddBox(QVBoxLayout& column, QGroupBox* box)
{
    if (box) column.addWidget(box);
}

} // namespace

void ArrangeProbeControl(Dlg& dlg)
{
    using D = CProbeControlDlg730;
    QWidget* content = dlg.findChild<QWidget*>(QStringLiteral("formContent"));
    // Without the form's content widget the dialog keeps the layout it was built with.
    if (!content) return;
    QWidget& c = *content;
    // The home and speed boxes are only moved into a column; the form inside them stays as built.
    QGroupBox* home = Box(c, "Stage Home and Reset");
    QGroupBox* speed = Box(c, "Stepper Stage Moving Speed (um/sec)");
    QGroupBox* stored = Box(c, "Stepper Stage Position Set and Relocate");
    QGroupBox* stepper = Box(c, "Stepper Stage Position");
    QGroupBox* calibration = Box(c, "Piezo Stage Calibration");
    QGroupBox* piezo = Box(c, "Piezo Stage Position");
    // The builder's columns go; the widgets stay, to be placed again.
    delete c.layout();

    // Each row follows AxisRow: absolute, relative, zero, travel, move, bar. The X fields are
    // numbered apart from those of Y and Z.
    const AxisRow stepperAxes[3] = {{1004, 1005, D::kZeroX, 1019, D::kMoveX, D::kStepperBarX},
                                    {351, 352, D::kZeroY, 1020, D::kMoveY, D::kStepperBarY},
                                    {353, 354, D::kZeroZ, 1021, D::kMoveZ, D::kStepperBarZ}};
    const AxisRow piezoAxes[3] = {{1009, 1010, D::kPiezoZeroX, 1022, D::kPiezoMoveX, D::kPiezoBarX},
                                  {355, 356, D::kPiezoZeroY, 1023, D::kPiezoMoveY, D::kPiezoBarY},
                                  {357, 358, D::kPiezoZeroZ, 1024, D::kPiezoMoveZ, D::kPiezoBarZ}};
    ArrangeAxes(dlg, c, stepper, stepperAxes);
    ArrangeAxes(dlg, c, piezo, piezoAxes);
    ArrangeStored(dlg, c, stored);
    ArrangeCalibration(dlg, c, calibration);

    // Can be installed only because the content's previous layout was deleted above.
    auto* body = new QVBoxLayout(&c);
    body->setContentsMargins(0, 0, 0, 0);
    // This layout and the two columns start without a parent; the addLayout calls below hand each
    // to its outer layout, which then owns it.
    auto* columns = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    AddBox(*left, home);
    AddBox(*left, speed);
    AddBox(*left, calibration);
    // The stretch takes the spare height, so the boxes of the shorter column stay at the top
    // instead of spreading out.
    left->addStretch();
    auto* right = new QVBoxLayout;
    AddBox(*right, stepper);
    AddBox(*right, piezo);
    AddBox(*right, stored);
    right->addStretch();
    columns->addLayout(left);
    columns->addLayout(right);
    body->addLayout(columns);

    // The panel's own controls in a row along the bottom.
    auto* bottom = new QHBoxLayout;
    for (int id : {int(D::kScanPiezo), int(D::kClosedLoop)})
        if (QWidget* w = dlg.Item(id)) bottom->addWidget(w);
    if (QWidget* timeLeft = dlg.Item(D::kTimeLeft)) {
        // The time field is not placed through Put, so its label has to be moved along with it,
        // ahead of the field.
        if (QLabel* label = LabelOf(c, timeLeft)) bottom->addWidget(label);
        bottom->addWidget(timeLeft);
    }
    if (QWidget* stop = dlg.Item(D::kStop)) bottom->addWidget(stop);
    // Takes the spare width, which pushes the two file buttons to the right edge.
    bottom->addStretch();
    for (int id : {int(D::kSaveToDisk), int(D::kLoadFromDisk)})
        if (QWidget* w = dlg.Item(id)) bottom->addWidget(w);
    body->addLayout(bottom);
}
