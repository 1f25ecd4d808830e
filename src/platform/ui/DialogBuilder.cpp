#include "platform/ui/DialogBuilder.h"

#include "platform/ui/DialogWidgets.h"

#include <QCheckBox>
#include <QDialog>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <map>

namespace vnk::ui {

QString ControlName(int id) { return QStringLiteral("ctl_%1").arg(id); }

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// One row of a form: a label and its field, or a field across the row (label null).
struct Cell {
    QWidget* label = nullptr;
    QWidget* field = nullptr;
};

struct Box {
    QGroupBox* box = nullptr;
    std::vector<Cell> cells;
};

// The text a person reads: without the & access keys and a trailing colon.
QString Plain(const std::string& text)
{
    QString t = Q(text).remove('&').trimmed();
    if (t.endsWith(':')) t.chop(1);
    return t.trimmed();
}

class FormParts {
public:
    explicit FormParts(QDialog& dialog) : m_dialog(dialog) {}

    std::vector<Cell>& For(const std::string& group, int boxId = 0)
    {
        if (group.empty()) return m_main;
        auto it = m_index.find(group);
        if (it == m_index.end()) {
            Box b;
            b.box = new QGroupBox(Q(group), &m_dialog);
            m_boxes.push_back(b);
            it = m_index.emplace(group, m_boxes.size() - 1).first;
        }
        Box& b = m_boxes[it->second];
        if (boxId) b.box->setObjectName(ControlName(boxId));
        return b.cells;
    }

    std::vector<Cell>& Main() { return m_main; }
    std::vector<Box>& Boxes() { return m_boxes; }

private:
    QDialog& m_dialog;
    std::vector<Cell> m_main;
    std::vector<Box> m_boxes;
    std::map<std::string, size_t> m_index;
};

void AddLabelled(std::vector<Cell>& cells, const ControlSpec& row, QWidget* field)
{
    // A label that only repeats the caption of its group box is left out: the box says it.
    if (row.label.empty() || (!row.group.empty() && Plain(row.label) == Plain(row.group))) {
        cells.push_back({nullptr, field});
        return;
    }
    auto* label = new QLabel(Q(row.label));
    label->setTextFormat(Qt::PlainText);
    label->setBuddy(field);
    cells.push_back({label, field});
}

// ---- arranging the form on the screen ----

// The room a dialog may take: the screen's free area, at most the 1280 x 800 the forms are
// designed for, less the window frame.
QSize Room(QDialog& dialog)
{
    QSize room(1280, 800);
    if (QScreen* screen = dialog.screen() ? dialog.screen() : QGuiApplication::primaryScreen())
        room = room.boundedTo(screen->availableGeometry().size());
    return room - QSize(16, 48);
}

int Spacing(QDialog& dialog)
{
    const int s = dialog.style()->pixelMetric(QStyle::PM_LayoutVerticalSpacing);
    return s > 0 ? s : 6;
}

int CellHeight(const Cell& c, int spacing)
{
    int h = c.field ? c.field->sizeHint().height() : 0;
    if (c.label) h = std::max(h, c.label->sizeHint().height());
    return h + spacing;
}

// Cells cut into runs of at most `height` each (a run holds at least one cell).
std::vector<std::vector<Cell>> Runs(const std::vector<Cell>& cells, int height, int spacing)
{
    std::vector<std::vector<Cell>> runs(1);
    int used = 0;
    for (const Cell& c : cells) {
        const int h = CellHeight(c, spacing);
        if (!runs.back().empty() && used + h > height) {
            runs.emplace_back();
            used = 0;
        }
        runs.back().push_back(c);
        used += h;
    }
    return runs;
}

int RunHeight(const std::vector<Cell>& cells, int spacing)
{
    int h = 0;
    for (const Cell& c : cells) h += CellHeight(c, spacing);
    return h;
}

QFormLayout* FormOf(const std::vector<Cell>& cells)
{
    auto* form = new QFormLayout;
    for (const Cell& c : cells) {
        if (c.label) form->addRow(c.label, c.field);
        else form->addRow(c.field);
    }
    return form;
}

// Items of the given heights in order, in columns no taller than height (an item taller
// than that stands alone): the index of the first item of each column.
std::vector<size_t> PackColumns(const std::vector<int>& heights, int height, int spacing)
{
    std::vector<size_t> starts;
    int used = 0;
    for (size_t k = 0; k < heights.size(); ++k) {
        if (starts.empty() || (used > 0 && used + heights[k] > height)) {
            starts.push_back(k);
            used = 0;
        }
        used += heights[k] + spacing;
    }
    return starts;
}

// As few columns as the height allows, each no taller than the packing needs.
std::vector<size_t> BalancedColumns(const std::vector<int>& heights, int height, int spacing)
{
    // The lowest column height that needs no more columns than the room's height does.
    const size_t columns = PackColumns(heights, height, spacing).size();
    int low = *std::max_element(heights.begin(), heights.end()), high = std::max(low, height);
    while (low < high) {
        const int mid = low + (high - low) / 2;
        if (PackColumns(heights, mid, spacing).size() <= columns) high = mid;
        else low = mid + 1;
    }
    return PackColumns(heights, low, spacing);
}

// Columns side by side: the form's own rows first, then the group boxes in their order. As
// few columns as the room's height allows, and each no taller than those columns need, so
// that no column stands half empty beside a full one. A form or a box taller than the room
// is set in columns of its own.
void Arrange(QDialog& dialog, QHBoxLayout* body, FormParts& parts, int height)
{
    const int spacing = Spacing(dialog);
    const int boxFrame = dialog.fontMetrics().height() + 3 * spacing + 8;
    // The items of the packing: the form (when it takes one column) and each box.
    std::vector<QLayout*> layouts;
    std::vector<QWidget*> widgets;
    std::vector<int> heights;
    if (!parts.Main().empty()) {
        const auto runs = Runs(parts.Main(), height, spacing);
        if (runs.size() == 1) {
            layouts.push_back(FormOf(runs.front()));
            widgets.push_back(nullptr);
            heights.push_back(RunHeight(runs.front(), spacing));
        } else {
            for (const auto& run : runs) {
                auto* column = new QVBoxLayout;
                column->addLayout(FormOf(run));
                column->addStretch();
                body->addLayout(column);
            }
        }
    }
    for (Box& b : parts.Boxes()) {
        const auto runs = Runs(b.cells, height - boxFrame, spacing);
        int h = 0;
        if (runs.size() == 1) {
            // One column: the box's own layout is the form (dialogs rearrange its rows).
            b.box->setLayout(FormOf(runs.front()));
            h = RunHeight(runs.front(), spacing);
        } else {
            auto* inside = new QHBoxLayout(b.box);
            for (const auto& run : runs) {
                inside->addLayout(FormOf(run));
                h = std::max(h, RunHeight(run, spacing));
            }
        }
        layouts.push_back(nullptr);
        widgets.push_back(b.box);
        heights.push_back(h + boxFrame);
    }
    if (heights.empty()) return;
    const std::vector<size_t> starts = BalancedColumns(heights, height, spacing);
    QVBoxLayout* column = nullptr;
    size_t next = 0;
    for (size_t k = 0; k < heights.size(); ++k) {
        if (next < starts.size() && starts[next] == k) {
            if (column) column->addStretch();
            column = new QVBoxLayout;
            body->addLayout(column);
            ++next;
        }
        if (layouts[k]) column->addLayout(layouts[k]);
        else column->addWidget(widgets[k]);
    }
    if (column) column->addStretch();
}

} // namespace

namespace {

// The focusable controls under a layout in the order it shows them: a form row by row, a box
// or column top to bottom, columns left to right.
void CollectFocusOrder(QLayout* layout, std::vector<QWidget*>& out);

void CollectWidget(QWidget* w, std::vector<QWidget*>& out)
{
    if (!w) return;
    if (auto* area = qobject_cast<QScrollArea*>(w)) {
        if (area->widget()) CollectWidget(area->widget(), out);
        return;
    }
    if (w->focusPolicy() & Qt::TabFocus) {
        out.push_back(w);
        return;
    }
    CollectFocusOrder(w->layout(), out);
}

void CollectItem(QLayoutItem* item, std::vector<QWidget*>& out)
{
    if (!item) return;
    if (QWidget* w = item->widget()) CollectWidget(w, out);
    else if (QLayout* l = item->layout()) CollectFocusOrder(l, out);
}

void CollectFocusOrder(QLayout* layout, std::vector<QWidget*>& out)
{
    if (!layout) return;
    if (auto* form = qobject_cast<QFormLayout*>(layout)) {
        for (int r = 0; r < form->rowCount(); ++r)
            for (auto role :
                 {QFormLayout::LabelRole, QFormLayout::FieldRole, QFormLayout::SpanningRole})
                CollectItem(form->itemAt(r, role), out);
        return;
    }
    for (int i = 0; i < layout->count(); ++i) CollectItem(layout->itemAt(i), out);
}

} // namespace

void FollowLayoutInTabOrder(QDialog& dialog)
{
    std::vector<QWidget*> order;
    CollectFocusOrder(dialog.layout(), order);
    for (size_t k = 1; k < order.size(); ++k) QWidget::setTabOrder(order[k - 1], order[k]);
}

void RepackColumns(QDialog& dialog)
{
    auto* content = dialog.findChild<QWidget*>(QStringLiteral("formContent"));
    auto* body = content ? qobject_cast<QHBoxLayout*>(content->layout()) : nullptr;
    const int height = content ? content->property("vnkColumnHeight").toInt() : 0;
    if (!body || height <= 0) return;
    // Every form and box of the columns, in order; the columns' stretches go.
    std::vector<QLayoutItem*> items;
    while (QLayoutItem* column = body->takeAt(0)) {
        if (QLayout* l = column->layout())
            while (QLayoutItem* item = l->takeAt(0)) {
                if (item->spacerItem()) delete item;
                else items.push_back(item);
            }
        delete column;
    }
    if (items.empty()) return;
    const int spacing = Spacing(dialog);
    std::vector<int> heights;
    for (QLayoutItem* item : items) {
        item->invalidate();
        heights.push_back(item->isEmpty() ? 0 : item->sizeHint().height());
    }
    const std::vector<size_t> starts = BalancedColumns(heights, height, spacing);
    QVBoxLayout* column = nullptr;
    size_t next = 0;
    for (size_t k = 0; k < items.size(); ++k) {
        if (next < starts.size() && starts[next] == k) {
            if (column) column->addStretch();
            column = new QVBoxLayout;
            body->addLayout(column);
            ++next;
        }
        column->addItem(items[k]);
    }
    if (column) column->addStretch();
    FollowLayoutInTabOrder(dialog);
}

void FitTitle(QDialog& dialog)
{
    QFont bold = dialog.font();
    bold.setBold(true);
    // The frame's icon and buttons beside the title.
    const int need = QFontMetrics(bold).horizontalAdvance(dialog.windowTitle()) + 160;
    const int width = std::min(need, Room(dialog).width());
    if (dialog.minimumWidth() < width) dialog.setMinimumWidth(width);
}

BuiltForm BuildForm(QDialog& dialog, const std::string& caption,
                    const std::vector<ControlSpec>& rows, bool help,
                    const std::function<void(int)>& onChanged)
{
    BuiltForm built;
    dialog.setWindowTitle(Q(caption));
    auto* root = new QVBoxLayout(&dialog);
    FormParts parts(dialog);

    // Laid out by rank, exchanged in table order.
    std::vector<const ControlSpec*> placed;
    for (const ControlSpec& row : rows) placed.push_back(&row);
    std::stable_sort(placed.begin(), placed.end(), [](const ControlSpec* a, const ControlSpec* b) {
        return a->layoutRank < b->layoutRank;
    });
    for (const ControlSpec* rowp : placed) {
        const ControlSpec& row = *rowp;
        const int id = row.id;
        auto changed = [onChanged, id] { onChanged(id); };
        QWidget* value = nullptr;
        // clang-format off
        switch (row.kind) {
        case Kind::EditFloat:
        case Kind::EditDouble:
        case Kind::EditInt:
        case Kind::EditText: {
            auto* edit = new QLineEdit(&dialog);
            if (row.kind == Kind::EditText && row.maxChars > 0) edit->setMaxLength(row.maxChars);
            if (!row.unit.empty()) edit->setToolTip(Q(row.unit));
            QObject::connect(edit, &QLineEdit::textEdited, &dialog, changed);
            AddLabelled(parts.For(row.group), row, edit);
            value = edit;
            break;
        }
        case Kind::EditLines: {
            auto* edit = new QPlainTextEdit(&dialog);
            edit->setLineWrapMode(QPlainTextEdit::NoWrap);
            QObject::connect(edit, &QPlainTextEdit::textChanged, &dialog, changed);
            AddLabelled(parts.For(row.group), row, edit);
            value = edit;
            break;
        }
        case Kind::Check: {
            auto* box = new QCheckBox(Q(row.label), &dialog);
            QObject::connect(box, &QCheckBox::clicked, &dialog, changed);
            parts.For(row.group).push_back({nullptr, box});
            value = box;
            break;
        }
        case Kind::Radio: {
            auto* group = new CRadioGroup(id, row.entries, &dialog, row.buttonIds);
            QObject::connect(group, &CRadioGroup::Clicked, &dialog, changed);
            AddLabelled(parts.For(row.group), row, group);
            value = group;
            break;
        }
        case Kind::List: {
            auto* list = new CListCombo(&dialog);
            for (const auto& e : row.entries) list->addItem(Q(e));
            list->SetIndex(-1);
            QObject::connect(list, QOverload<int>::of(&QComboBox::activated), &dialog, changed);
            AddLabelled(parts.For(row.group), row, list);
            value = list;
            break;
        }
        case Kind::ListBox: {
            auto* list = new CListBox(&dialog);
            for (const auto& e : row.entries) list->addItem(Q(e));
            QObject::connect(list, &QListWidget::itemClicked, &dialog, changed);
            AddLabelled(parts.For(row.group), row, list);
            value = list;
            break;
        }
        case Kind::Static: {
            auto* text = new CStaticText(Q(row.label), &dialog);
            QLabel* heading = row.heading.empty() ? nullptr : new QLabel(Q(row.heading));
            if (heading) heading->setTextFormat(Qt::PlainText);
            parts.For(row.group).push_back({heading, text});
            value = text;
            break;
        }
        case Kind::Button: {
            auto* button = new QPushButton(Q(row.label), &dialog);
            button->setAutoDefault(false);
            QObject::connect(button, &QPushButton::clicked, &dialog, changed);
            parts.For(row.group).push_back({nullptr, button});
            value = button;
            break;
        }
        case Kind::ScrollBar: {
            auto* bar = new QScrollBar(Qt::Horizontal, &dialog);
            bar->setRange(int(row.lo), int(row.hi));
            bar->setSingleStep(row.lineStep);
            bar->setPageStep(row.pageStep);
            bar->setTracking(false);
            QObject::connect(bar, &QScrollBar::valueChanged, &dialog, changed);
            AddLabelled(parts.For(row.group), row, bar);
            value = bar;
            break;
        }
        case Kind::Group:
            parts.For(row.group, id);
            continue;
        }
        // clang-format on
        if (row.kind != Kind::Radio) value->setObjectName(ControlName(id));
        built.value[id] = value;
    }

    // The form, in columns that fit the screen; what still does not fit scrolls.
    const QSize room = Room(dialog);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    struct Std {
        int id;
        const char* text;
    };
    for (const Std& s : {Std{IDC_OK, "OK"}, Std{IDC_CANCEL, "Cancel"}, Std{IDC_HELP, "&Help"}}) {
        if (s.id == IDC_HELP && !help) continue;
        auto* b = new QPushButton(QString::fromLatin1(s.text), &dialog);
        b->setObjectName(ControlName(s.id));
        b->setAutoDefault(s.id == IDC_OK);
        b->setDefault(s.id == IDC_OK);
        const int id = s.id;
        QObject::connect(b, &QPushButton::clicked, &dialog, [onChanged, id] { onChanged(id); });
        buttons->addWidget(b);
    }
    const int buttonRow = buttons->sizeHint().height() + 3 * Spacing(dialog);
    auto* content = new QWidget(&dialog);
    content->setObjectName(QStringLiteral("formContent"));
    auto* body = new QHBoxLayout(content);
    body->setContentsMargins(0, 0, 0, 0);
    const QMargins m = root->contentsMargins();
    const int columnHeight = room.height() - buttonRow - m.top() - m.bottom();
    content->setProperty("vnkColumnHeight", columnHeight);
    Arrange(dialog, body, parts, columnHeight);
    const QSize wanted = content->sizeHint();
    const QSize fits(room.width() - m.left() - m.right(),
                     room.height() - buttonRow - m.top() - m.bottom());
    if (wanted.width() > fits.width() || wanted.height() > fits.height()) {
        auto* area = new QScrollArea(&dialog);
        area->setObjectName(QStringLiteral("formScroll"));
        area->setFrameShape(QFrame::NoFrame);
        area->setWidgetResizable(true);
        area->setWidget(content);
        const int bar = dialog.style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4;
        area->setMinimumSize(std::min(wanted.width() + bar, fits.width()),
                             std::min(wanted.height() + bar, fits.height()));
        // The room it may take, for a dialog that hides rows before it is shown.
        area->setProperty("vnkRoom", fits);
        root->addWidget(area);
    } else {
        root->addWidget(content);
    }
    root->addLayout(buttons);
    FollowLayoutInTabOrder(dialog);
    return built;
}

} // namespace vnk::ui
