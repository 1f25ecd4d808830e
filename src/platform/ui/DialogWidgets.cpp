/*
 * Extends Qt's selection widgets so that a position written to them selects an existing entry or,
 * when no entry has it, clears the selection. The radio group numbers its buttons by position, so
 * reading, writing and the click report share one numbering, and control ids appear only in object
 * names.
 */
#include "platform/ui/DialogWidgets.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace vnk::ui {

CListCombo::CListCombo(QWidget* parent) : QComboBox(parent) { setEditable(false); }

void CListCombo::SetIndex(int index)
{
    setCurrentIndex(index >= 0 && index < count() ? index : -1);
}

CListBox::CListBox(QWidget* parent) : QListWidget(parent) {}

void CListBox::SetRow(int row)
{
    if (row >= 0 && row < count()) {
        setCurrentRow(row);
    } else {
        setCurrentRow(-1);
        // Current row and highlighted selection are separate states in Qt's item views, so both
        // are cleared.
        clearSelection();
    }
}

CStaticText::CStaticText(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    // Keeps a text that looks like markup from being rendered as rich text.
    setTextFormat(Qt::PlainText);
}

CRadioGroup::CRadioGroup(int firstId, const std::vector<std::string>& texts, QWidget* parent,
                         const std::vector<int>& ids)
    : QWidget(parent), m_group(new QButtonGroup(this))
{
    setObjectName(QStringLiteral("grp_%1").arg(firstId));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    for (std::size_t k = 0; k < texts.size(); ++k) {
        auto* b = new QRadioButton(QString::fromStdString(texts[k]), this);
        // With firstId 200, ids {210} and two texts, the buttons get 210 and 201.
        const int id = k < ids.size() ? ids[k] : firstId + int(k);
        b->setObjectName(QStringLiteral("ctl_%1").arg(id));
        m_group->addButton(b, int(k));
        layout->addWidget(b);
    }
    connect(m_group, &QButtonGroup::idClicked, this, &CRadioGroup::Clicked);
}

int CRadioGroup::CheckedIndex() const { return m_group->checkedId(); }

void CRadioGroup::SetCheckedIndex(int index)
{
    const QSignalBlocker block(m_group);
    if (QAbstractButton* b = m_group->button(index)) {
        b->setChecked(true);
        return;
    }
    // None checked: an exclusive group refuses to uncheck its last button.
    m_group->setExclusive(false);
    for (QAbstractButton* b : m_group->buttons()) b->setChecked(false);
    // Restored so that a later click unchecks the other buttons again.
    m_group->setExclusive(true);
}

QAbstractButton* CRadioGroup::Button(int index) const { return m_group->button(index); }

int CRadioGroup::Count() const { return int(m_group->buttons().size()); }

} // namespace vnk::ui
