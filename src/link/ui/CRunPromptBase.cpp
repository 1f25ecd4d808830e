/*
 * Runs a modal prompt whose content and timing come from a derived class. The constructor builds
 * the fields, buttons and a stopped timer; DoModal calls Begin, which runs OnStart and starts the
 * timer, and each timeout then reaches OnTick through Tick. Clicks are routed by Clicked to OnOK,
 * OnCancel or OnButton, and closing the dialog ends DoModal.
 */
#include "link/ui/CRunPromptBase.h"

#include "platform/Ticks.h"
#include "platform/ui/DialogBuilder.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

using namespace vnk::ui;

CRunPromptBase::CRunPromptBase(int templateId, const std::string& caption,
                               const std::vector<Field>& fields, const std::vector<Button>& buttons,
                               QWidget* parent)
    : QDialog(parent), m_templateId(templateId), m_clock([] { return vnk::GetTickCount(); })
{
    std::vector<ControlSpec> rows;
    for (const Field& f : fields) {
        ControlSpec s;
        s.id = f.id;
        s.kind = Kind::EditText;
        s.label = f.label;
        rows.push_back(s);
    }
    for (const Button& b : buttons) {
        // OK and Cancel get no row here; their buttons are looked up by name after the form is
        // built.
        if (b.id == IDC_OK || b.id == IDC_CANCEL) continue;
        ControlSpec s;
        s.id = b.id;
        s.kind = Kind::Button;
        s.label = b.text;
        rows.push_back(s);
    }
    const BuiltForm form = BuildForm(*this, caption, rows, false, [this](int id) { Clicked(id); });
    for (const Field& f : fields) {
        // at() throws if the builder returned no widget for the field's id.
        auto* edit = qobject_cast<QLineEdit*>(form.value.at(f.id));
        edit->setReadOnly(true);
        m_fields[f.id] = edit;
    }
    // The standard buttons take the prompt's own texts; a prompt without one hides it.
    for (int id : {IDC_OK, IDC_CANCEL}) {
        auto* button = findChild<QPushButton*>(ControlName(id));
        if (!button) continue;
        button->hide();
        for (const Button& b : buttons) {
            if (b.id == id) {
                button->setText(QString::fromStdString(b.text));
                button->show();
            }
        }
    }
    m_timer = new QTimer(this);
    m_timer->setInterval(kTimerMs);
    // Now() is read at each timeout, so a clock replaced later through SetClock still takes
    // effect.
    connect(m_timer, &QTimer::timeout, this, [this] { Tick(Now()); });
}

CRunPromptBase::~CRunPromptBase() = default;

int CRunPromptBase::DoModal()
{
    Begin();
    const int result = exec();
    m_timer->stop();
    // Any result other than OK counts as Cancel.
    return result == IDC_OK ? IDC_OK : IDC_CANCEL;
}

// Runs once per object: m_begun is never cleared, so a caller may begin the prompt itself before
// DoModal without restarting its clock. OnStart is called from here because a constructor cannot
// dispatch to the derived class.
void CRunPromptBase::Begin()
{
    if (m_begun) return;
    m_begun = true;
    OnStart(Now());
    m_timer->start();
}

void CRunPromptBase::Tick(uint32_t now) { OnTick(now); }

void CRunPromptBase::SetTimerInterval(int ms) { m_timer->setInterval(ms); }

// Returns null for an id that is not among the fields; FieldText then gives an empty string and
// SetField does nothing.
QLineEdit* CRunPromptBase::FieldEdit(int id) const
{
    auto it = m_fields.find(id);
    return it == m_fields.end() ? nullptr : it->second;
}

std::string CRunPromptBase::FieldText(int id) const
{
    QLineEdit* edit = FieldEdit(id);
    return edit ? edit->text().toStdString() : std::string();
}

void CRunPromptBase::SetField(int id, const std::string& text)
{
    if (QLineEdit* edit = FieldEdit(id)) edit->setText(QString::fromStdString(text));
}

void CRunPromptBase::SetField(int id, long value) { SetField(id, std::to_string(value)); }

void CRunPromptBase::Clicked(int id)
{
    if (id == IDC_OK) OnOK();
    else if (id == IDC_CANCEL) OnCancel();
    else OnButton(id);
}

// Shared by prompts that count down. The caller's `remaining` is updated before the prompt closes,
// so it holds the final count, which a late tick can take below zero.
void CRunPromptBase::TickCountdown(CPromptCountdown& clock, int32_t& remaining, int fieldId,
                                   uint32_t now)
{
    if (clock.Paused()) return;
    const int32_t before = clock.Remaining();
    const bool finished = clock.Tick(now);
    remaining = clock.Remaining();
    if (finished) CloseWith(IDC_OK);
    else if (remaining != before) SetField(fieldId, remaining);
}
