#include "platform/ui/QtPlatform.h"

#include "platform/Prompt.h"
#include "platform/Ticks.h"
#include "platform/ui/CursorService.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace vnk {
namespace {

void Describe(QMessageBox& box, const PromptRequest& req)
{
    box.setWindowTitle(QString::fromStdString(req.caption));
    box.setText(QString::fromStdString(req.text));
    switch (req.type & MB_ICONMASK) {
    case MB_ICONHAND: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONEXCLAMATION: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONASTERISK: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
}

int ShowBox(const PromptRequest& req)
{
    if (req.modeless) {
        // Up until its OK is pressed; nothing waits for it, and the window the user works in
        // keeps the keyboard.
        auto* notice = new QMessageBox(QApplication::activeWindow());
        notice->setAttribute(Qt::WA_DeleteOnClose);
        notice->setAttribute(Qt::WA_ShowWithoutActivating);
        notice->setWindowModality(Qt::NonModal);
        Describe(*notice, req);
        notice->setStandardButtons(QMessageBox::Ok);
        notice->show();
        return IDOK;
    }
    QMessageBox box(QApplication::activeWindow());
    Describe(box, req);
    struct B {
        QMessageBox::StandardButton button;
        int id;
    };
    static const B ok[] = {{QMessageBox::Ok, IDOK}};
    static const B okCancel[] = {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}};
    static const B abortRetryIgnore[] = {{QMessageBox::Abort, IDABORT},
                                         {QMessageBox::Retry, IDRETRY},
                                         {QMessageBox::Ignore, IDIGNORE}};
    static const B yesNoCancel[] = {
        {QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
    static const B yesNo[] = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}};
    static const B retryCancel[] = {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}};
    struct Set {
        const B* first;
        size_t count;
    };
    Set set{ok, 1};
    switch (req.type & MB_TYPEMASK) {
    case MB_OKCANCEL: set = {okCancel, 2}; break;
    case MB_ABORTRETRYIGNORE: set = {abortRetryIgnore, 3}; break;
    case MB_YESNOCANCEL: set = {yesNoCancel, 3}; break;
    case MB_YESNO: set = {yesNo, 2}; break;
    case MB_RETRYCANCEL: set = {retryCancel, 2}; break;
    default: break;
    }
    const B* const begin = set.first;
    const B* const end = set.first + set.count;
    const int def = Prompt::DefaultAnswer(req.type);
    for (const B* b = begin; b != end; ++b) {
        QPushButton* pb = box.addButton(b->button);
        if (b->id == def) box.setDefaultButton(pb);
    }
    const auto clicked = static_cast<QMessageBox::StandardButton>(box.exec());
    for (const B* b = begin; b != end; ++b)
        if (b->button == clicked) return b->id;
    return (req.type & MB_TYPEMASK) == MB_OK ? IDOK : IDCANCEL;
}

} // namespace

void InstallQtPlatform()
{
    Prompt::SetResponder(ShowBox);
    Prompt::SetBeepHandler([] { QApplication::beep(); });
    SetMessagePump([] { QCoreApplication::processEvents(QEventLoop::AllEvents, 20); });
    InstallWaitCursor();
}

} // namespace vnk
