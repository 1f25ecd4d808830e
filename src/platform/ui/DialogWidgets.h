#pragma once
// The few widgets the dialog builder adds to Qt's own, each exposing the value the data
// exchange moves as its USER property, so the exchange needs no per-kind code to reach it.
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QWidget>

#include <string>
#include <vector>

class QAbstractButton;
class QButtonGroup;

namespace vnk::ui {

// Drop-down list without free text; the value is the selected position (-1 for none).
class CListCombo : public QComboBox {
    Q_OBJECT
    Q_PROPERTY(int currentIndex READ currentIndex WRITE SetIndex USER true)
public:
    explicit CListCombo(QWidget* parent = nullptr);
    void SetIndex(int index); // a position with no entry leaves the list without a selection
};

// List box; the value is the selected row (-1 for none).
class CListBox : public QListWidget {
    Q_OBJECT
    Q_PROPERTY(int currentRow READ currentRow WRITE SetRow USER true)
public:
    explicit CListBox(QWidget* parent = nullptr);
    void SetRow(int row);
};

// Static text whose text is its value.
class CStaticText : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText USER true)
public:
    explicit CStaticText(const QString& text, QWidget* parent = nullptr);
};

// A group of automatic radio buttons; the value is the position of the checked button, -1
// when none is. Every click reports, also a click on the button already checked.
class CRadioGroup : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int checkedIndex READ CheckedIndex WRITE SetCheckedIndex USER true)
public:
    CRadioGroup(int firstId, const std::vector<std::string>& texts, QWidget* parent = nullptr,
                const std::vector<int>& ids = {});
    int CheckedIndex() const;
    void SetCheckedIndex(int index);
    QAbstractButton* Button(int index) const;
    int Count() const;
Q_SIGNALS:
    void Clicked(int index);

private:
    QButtonGroup* m_group;
};

} // namespace vnk::ui
