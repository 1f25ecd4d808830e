#pragma once
// Driving a technique's parameter dialog without a window: its controls found by id, typed
// into and read, the dialog of a template opened on a record, and an act run on the modal
// dialog once its loop runs.
#include "params/CTechParams.h"
#include "params/ui/ParamDialogRegistry.h"
#include "platform/ui/CTableDialog.h"
#include "support/DialogControl.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QString>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace paramtest {

template <class W = QWidget> W* Find(QWidget& d, int id) { return vnk::test::Control<W>(d, id); }

inline void Type(QWidget& d, int id, const QString& text)
{
    QLineEdit* e = Find<QLineEdit>(d, id);
    ASSERT_TRUE(e) << "no edit " << id;
    e->setText(text);
}

inline QString Text(QWidget& d, int id) { return Find<QLineEdit>(d, id)->text(); }

// Runs act on the modal dialog once its loop runs; a missing dialog fails, and every dialog
// shown is rejected, instead of hanging.
inline void WhenShown(std::function<void(vnk::ui::CTableDialog&)> act)
{
    QTimer::singleShot(0, [act] {
        auto* d = qobject_cast<vnk::ui::CTableDialog*>(QApplication::activeModalWidget());
        if (!d) {
            ADD_FAILURE() << "no modal parameter dialog";
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* dlg = qobject_cast<QDialog*>(w)) dlg->reject();
            return;
        }
        act(*d);
    });
}

// A dialog of a template on a record, initialised but not shown.
struct Open {
    CTechParams work;
    std::unique_ptr<vnk::ui::CTableDialog> dlg;
    explicit Open(int templateId, CTechParams record = CTechParams()) : work(record)
    {
        dlg = paramdlg::Create(templateId, work);
        if (dlg) dlg->InitDialog();
    }
};

} // namespace paramtest
