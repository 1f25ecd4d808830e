/*
 * Runs a dialog from its rows: Setup builds the form and notes which widget carries the value of
 * each control id, InitDialog fills the form once from the model, and Changed takes the controls'
 * reports from then on. Values return to the model through SaveAll, on OK, on UpdateData(true) or
 * before the handler of a row marked checkFirst. Lookups by id go through m_value, where an
 * unknown id gives 0, an empty text or no action.
 */
#include "platform/ui/CTableDialog.h"

#include "platform/Prompt.h"
#include "platform/ui/DialogBuilder.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QLayout>
#include <QMetaProperty>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QStyle>
#include <QTimerEvent>
#include <QVariant>

#include <algorithm>

namespace vnk::ui {
namespace {

std::function<void(int)>& HelpHandler()
{
    static std::function<void(int)> h;
    return h;
}

// A dialog that hid rows in its initialisation takes the size of what it shows: the form's
// scroll area as large as its content needs within its room, the dialog no larger.
void FitToShown(QDialog& dialog)
{
    // The layouts keep the sizes they worked out with every row shown until told otherwise.
    for (QWidget* w : dialog.findChildren<QWidget*>()) w->updateGeometry();
    for (QLayout* l : dialog.findChildren<QLayout*>()) l->invalidate();
    bool hidden = false;
    // isHidden is true for a control hidden itself, not for one whose dialog is merely not shown
    // yet, so this works before the first showing.
    for (QWidget* w : dialog.findChildren<QWidget*>())
        hidden |= w->objectName().startsWith(QLatin1String("ctl_")) && w->isHidden();
    if (hidden) RepackColumns(dialog);
    if (auto* area = dialog.findChild<QScrollArea*>(QStringLiteral("formScroll"))) {
        // Without the property the size is invalid and the area keeps the minimum it has.
        const QSize room = area->property("vnkRoom").toSize();
        QWidget* content = area->widget();
        if (content && room.isValid()) {
            if (content->layout()) content->layout()->activate();
            const QSize wanted = content->sizeHint();
            // Space for a scroll bar is added both ways. With a bar of 20, content of 300 x 500 in
            // a room of 600 x 400 gets 320 x 400 and scrolls vertically.
            const int bar = dialog.style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4;
            area->setMinimumSize(std::min(wanted.width() + bar, room.width()),
                                 std::min(wanted.height() + bar, room.height()));
        }
    }
    // A box of read-only text lines filled before the showing is wide and high enough for its
    // lines, within the screen's 1280 x 800.
    for (QPlainTextEdit* edit : dialog.findChildren<QPlainTextEdit*>()) {
        if (!edit->isReadOnly() || edit->toPlainText().isEmpty()) continue;
        const QStringList lines = edit->toPlainText().split(QLatin1Char('\n'));
        const QFontMetrics fm(edit->font());
        int wide = 0;
        for (const QString& line : lines) wide = std::max(wide, fm.horizontalAdvance(line));
        const int frame = 2 * edit->frameWidth() + 2 * int(edit->document()->documentMargin()) +
                          dialog.style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4;
        // With a line spacing of 15 and a frame of 30, 10 lines ask for a height of 180; 50 lines
        // ask for 780 and get 600.
        edit->setMinimumSize(std::min(wide + frame, 1280 - 80),
                             std::min(fm.lineSpacing() * int(lines.size()) + frame, 800 - 200));
    }
    if (dialog.layout()) dialog.layout()->activate();
    dialog.resize(dialog.sizeHint().expandedTo(dialog.minimumSizeHint()));
}

} // namespace

CTableDialog::~CTableDialog() = default;

void CTableDialog::SetHelpHandler(std::function<void(int)> handler)
{
    HelpHandler() = std::move(handler);
}

// The widget must be set in a row before the row's control is copied to m_bound, because loading
// and saving use the copy. Group rows stay out of m_bound; a row whose id has no value widget
// keeps a null one.
void CTableDialog::Setup(const std::string& caption, bool help, std::vector<Row> rows)
{
    m_rows = std::move(rows);
    std::vector<ControlSpec> specs;
    specs.reserve(m_rows.size());
    for (const Row& r : m_rows) specs.push_back(r.bound.spec);
    const BuiltForm form = BuildForm(*this, caption, specs, help, [this](int id) { Changed(id); });
    m_value = form.value;
    for (Row& r : m_rows) {
        const auto it = m_value.find(r.bound.spec.id);
        r.bound.widget = it == m_value.end() ? nullptr : it->second;
        if (r.bound.spec.kind != Kind::Group) m_bound.push_back(r.bound);
    }
}

void CTableDialog::FillChosenLists()
{
    for (const Row& r : m_rows) {
        if (!r.listSelector) continue;
        auto* list = qobject_cast<QComboBox*>(r.bound.widget);
        if (!list) continue;
        const QSignalBlocker block(list);
        list->clear();
        const int key = r.listSelector();
        const std::vector<std::string>* chosen = nullptr;
        // An exact key wins wherever it stands; kOtherwise counts only while nothing is chosen.
        // With entries for kOtherwise and 3, key 3 ends on its own entries and key 5 on the
        // kOtherwise ones.
        for (const auto& [k, entries] : r.bound.spec.listChoices)
            if (k == key || (k == kOtherwise && !chosen)) chosen = &entries;
        if (chosen)
            for (const auto& e : *chosen) list->addItem(QString::fromStdString(e));
        // Adding the first entry selects it in a QComboBox; this clears that, and the load that
        // follows in InitDialog sets the model's position.
        list->setCurrentIndex(-1);
    }
}

// The order matters: m_prepare may change the model that the title and lists read, a list needs
// its entries before a position can be loaded, and the enable rules read loaded controls.
// OnInitDialog then finds a complete form, and the size is fitted after it has hidden rows. The
// flag is set first so that a handler calling OnOK from here does not start it all again.
void CTableDialog::InitDialog()
{
    if (m_initialised) return;
    m_initialised = true;
    if (m_prepare) m_prepare();
    if (m_title) {
        const std::string title = m_title();
        if (!title.empty()) setWindowTitle(QString::fromStdString(title));
    }
    FillChosenLists();
    LoadAll(m_bound);
    UpdateEnables();
    OnInitDialog();
    FitToShown(*this);
}

void CTableDialog::showEvent(QShowEvent* event)
{
    InitDialog();
    FitTitle(*this);
    FollowLayoutInTabOrder(*this); // after the rows the dialog moved
    QDialog::showEvent(event);
}

void CTableDialog::SetTimer(int id, int ms)
{
    // Otherwise the old Qt timer would run on with no entry left to stop it by.
    KillTimer(id);
    m_timers[id] = startTimer(ms);
}

void CTableDialog::KillTimer(int id)
{
    const auto it = m_timers.find(id);
    if (it == m_timers.end()) return;
    killTimer(it->second);
    m_timers.erase(it);
}

void CTableDialog::timerEvent(QTimerEvent* event)
{
    for (const auto& [id, qtId] : m_timers)
        if (qtId == event->timerId()) {
            // Leaving the loop at once matters, since OnTimer may set or kill timers and so change
            // the map being walked.
            OnTimer(id);
            return;
        }
    QDialog::timerEvent(event);
}

// Filling comes before exec so the form has its final size when it appears; showEvent's own call
// then returns at once. A result other than Accepted counts as Cancel.
int CTableDialog::DoModal()
{
    InitDialog();
    return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

// InitDialog comes first so that a dialog not shown yet saves loaded values and not blank
// controls. On a refusal the dialog stays open. The base class's accept is named in full because
// the accept here calls OnOK again.
bool CTableDialog::OnOK()
{
    InitDialog();
    if (!SaveAll(m_bound)) return false;
    QDialog::accept();
    return true;
}

void CTableDialog::OnCancel() { QDialog::reject(); }

void CTableDialog::accept() { OnOK(); }

// Qt calls this for Escape and the window's close button, so an overridden OnCancel sees those
// too.
void CTableDialog::reject() { OnCancel(); }

QWidget* CTableDialog::Item(int id) const { return findChild<QWidget*>(ControlName(id)); }

int CTableDialog::ItemValue(int id) const
{
    const auto it = m_value.find(id);
    return it == m_value.end() ? 0 : ControlValue(it->second);
}

void CTableDialog::UpdateEnables()
{
    for (const Row& r : m_rows) {
        const ControlSpec& s = r.bound.spec;
        if (!s.enableIf || !r.bound.widget) continue;
        const int v = ItemValue(s.enableIf);
        // With enableValue 2, a value of 2 enables the control; 3 does so only with enableAtLeast.
        r.bound.widget->setEnabled(v == s.enableValue || (s.enableAtLeast && v > s.enableValue));
    }
}

bool CTableDialog::UpdateData(bool save)
{
    if (save) return SaveAll(m_bound);
    LoadAll(m_bound);
    // Loading blocks the controls' signals, so Changed does not run and the rules need this call.
    UpdateEnables();
    return true;
}

void CTableDialog::SetItemText(int id, const std::string& text)
{
    const auto it = m_value.find(id);
    if (it == m_value.end()) return;
    const QSignalBlocker block(it->second);
    it->second->metaObject()->userProperty().write(it->second, QString::fromStdString(text));
}

void CTableDialog::SetItemValue(int id, int value)
{
    const auto it = m_value.find(id);
    if (it == m_value.end()) return;
    const QSignalBlocker block(it->second);
    it->second->metaObject()->userProperty().write(it->second, value);
}

std::string CTableDialog::ItemText(int id) const
{
    const auto it = m_value.find(id);
    if (it == m_value.end()) return {};
    return it->second->metaObject()->userProperty().read(it->second).toString().toStdString();
}

// The three standard buttons end here. For other ids the row's own handler runs before
// OnControlChanged, the enable rules follow both, and acceptAfter comes last, so OK saves what the
// handlers left in the controls.
void CTableDialog::Changed(int id)
{
    switch (id) {
    case IDC_OK: OnOK(); return;
    case IDC_CANCEL: OnCancel(); return;
    case IDC_HELP: OnHelp(); return;
    default: break;
    }
    const Row* row = nullptr;
    for (const Row& r : m_rows)
        if (r.bound.spec.id == id && r.bound.spec.kind != Kind::Group) row = &r;
    // A refused value stops everything after it, so the handler works only on a model that holds
    // checked values.
    if (row && row->bound.spec.checkFirst && !SaveAll(m_bound)) return;
    if (row && row->onChange) row->onChange(ItemValue(id));
    // The handler may have changed the model; the rows listed in refresh show it again.
    if (row)
        for (int shown : row->bound.spec.refresh)
            for (const BoundControl& b : m_bound)
                if (b.spec.id == shown) LoadControl(b);
    OnControlChanged(id);
    UpdateEnables();
    if (row && row->bound.spec.acceptAfter) OnOK();
}

void CTableDialog::OnHelp()
{
    // Template 130 gives context 131072 + 130 = 131202.
    if (HelpHandler()) HelpHandler()(kHelpBase + m_templateId);
}

} // namespace vnk::ui
