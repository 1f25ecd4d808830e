#include "platform/ui/QtPlatform.h"

#include "platform/Prompt.h"
#include "platform/Ticks.h"
#include "platform/ui/CursorService.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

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

// The window a notice belongs to: the active one, or the window under the box that waits for
// an answer (a notice owned by that box would go when it is answered).
QWidget* NoticeOwner()
{
    QWidget* owner = QApplication::activeWindow();
    while (owner && owner->isModal())
        owner = owner->parentWidget() ? owner->parentWidget()->window() : nullptr;
    return owner;
}

// A notice shown while a box waits for an answer stands clear of that box, below it (above
// it, or beside it, where the screen has no room): over it, it would hide the box's text.
void KeepClearOfModalBox(QWidget& notice)
{
    const QWidget* modal = QApplication::activeModalWidget();
    if (!modal || modal == &notice || !modal->isVisible()) return;
    const QRect box = modal->frameGeometry();
    const QSize size = notice.frameGeometry().size();
    const QScreen* screen = modal->screen();
    const QRect room = screen ? screen->availableGeometry() : QRect();
    constexpr int kGap = 8;
    const int centred = box.center().x() - size.width() / 2;
    const QRect candidates[] = {
        {QPoint(centred, box.bottom() + 1 + kGap), size},
        {QPoint(centred, box.top() - kGap - size.height()), size},
        {QPoint(box.right() + 1 + kGap, box.top()), size},
        {QPoint(box.left() - kGap - size.width(), box.top()), size},
    };
    QRect at = candidates[0];
    bool clear = false;
    for (const QRect& c : candidates)
        if (room.isNull() || room.contains(c)) {
            at = c;
            clear = true;
            break;
        }
    // A box that leaves no room beside it (a dialog as tall as the screen): the notice stands
    // over it, but whole on the screen, its OK within reach.
    if (!clear) {
        at.moveLeft(std::max(room.left(), std::min(at.left(), room.right() + 1 - at.width())));
        at.moveTop(std::max(room.top(), std::min(at.top(), room.bottom() + 1 - at.height())));
    }
    notice.move(at.topLeft());
}

} // namespace

int ShowQtBox(const PromptRequest& req)
{
    if (req.modeless) {
        // Up until its OK is pressed; nothing waits for it, and the window the user works in
        // keeps the keyboard.
        auto* notice = new QMessageBox(NoticeOwner());
        notice->setAttribute(Qt::WA_DeleteOnClose);
        notice->setAttribute(Qt::WA_ShowWithoutActivating);
        notice->setWindowModality(Qt::NonModal);
        Describe(*notice, req);
        notice->setStandardButtons(QMessageBox::Ok);
        notice->show();
        KeepClearOfModalBox(*notice);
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

QEventLoop::ProcessEventsFlags PumpFlags()
{
    if (UserInputHeld() && !QApplication::activeModalWidget())
        return QEventLoop::ExcludeUserInputEvents;
    return QEventLoop::AllEvents;
}

void InstallQtPlatform()
{
    Prompt::SetResponder(ShowQtBox);
    Prompt::SetBeepHandler([] { QApplication::beep(); });
    SetMessagePump([] { QCoreApplication::processEvents(PumpFlags(), 20); });
    InstallWaitCursor();
}

} // namespace vnk
