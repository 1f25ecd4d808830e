#include "platform/ui/DialogBuilder.h"

#include "platform/ui/DialogWidgets.h"

#include <QCheckBox>
#include <QDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace vnk::ui {

QString ControlName(int id) { return QStringLiteral("ctl_%1").arg(id); }

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

class FormParts {
public:
    FormParts(QDialog& dialog, QFormLayout* main, QVBoxLayout* side)
        : m_dialog(dialog), m_main(main), m_side(side)
    {
    }

    QFormLayout* For(const std::string& group, int boxId = 0)
    {
        if (group.empty()) return m_main;
        auto it = m_groups.find(group);
        if (it == m_groups.end()) {
            auto* box = new QGroupBox(Q(group), &m_dialog);
            auto* form = new QFormLayout(box);
            m_side->addWidget(box);
            it = m_groups.emplace(group, form).first;
        }
        if (boxId) it->second->parentWidget()->setObjectName(ControlName(boxId));
        return it->second;
    }

private:
    QDialog& m_dialog;
    QFormLayout* m_main;
    QVBoxLayout* m_side;
    std::map<std::string, QFormLayout*> m_groups;
};

void AddLabelled(QFormLayout* form, const ControlSpec& row, QWidget* field)
{
    if (row.label.empty()) {
        form->addRow(field);
        return;
    }
    auto* label = new QLabel(Q(row.label));
    label->setTextFormat(Qt::PlainText);
    label->setBuddy(field);
    form->addRow(label, field);
}

} // namespace

BuiltForm BuildForm(QDialog& dialog, const std::string& caption,
                    const std::vector<ControlSpec>& rows, bool help,
                    const std::function<void(int)>& onChanged)
{
    BuiltForm built;
    dialog.setWindowTitle(Q(caption));
    auto* root = new QVBoxLayout(&dialog);
    auto* body = new QHBoxLayout;
    auto* main = new QFormLayout;
    auto* side = new QVBoxLayout;
    body->addLayout(main);
    body->addLayout(side);
    root->addLayout(body);
    FormParts parts(dialog, main, side);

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
            parts.For(row.group)->addRow(box);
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
            parts.For(row.group)->addRow(text);
            value = text;
            break;
        }
        case Kind::Button: {
            auto* button = new QPushButton(Q(row.label), &dialog);
            button->setAutoDefault(false);
            QObject::connect(button, &QPushButton::clicked, &dialog, changed);
            parts.For(row.group)->addRow(button);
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

    side->addStretch();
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
    root->addLayout(buttons);
    return built;
}

} // namespace vnk::ui
