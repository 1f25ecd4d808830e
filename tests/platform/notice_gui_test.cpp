// A notice (a box that waits for nothing) shown while a box waits for the user's answer: it
// stands clear of that box, whose text it would hide, stays whole on the screen where the box
// leaves no room beside it, and outlives its answer.
#include "platform/Prompt.h"
#include "platform/ui/QtPlatform.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

QMessageBox* BoxSaying(const QString& text)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w))
            if (box->isVisible() && box->text() == text) return box;
    return nullptr;
}

} // namespace

TEST(Notice, ANoticeOverAWaitingBoxStandsClearOfItAndOutlivesIt)
{
    const vnk::Prompt::Responder before = vnk::Prompt::SetResponder(nullptr);
    vnk::InstallQtPlatform();
    QWidget main;
    main.resize(900, 600);
    main.show();
    main.activateWindow();
    QCoreApplication::processEvents();

    const QString waiting = "Link failed.\n\nCheck that the instrument is switched on.";
    const QString notice = "The instrument answers again.";
    QRect boxAt, noticeAt;
    QPointer<QMessageBox> shown;
    // Once the waiting box is up: the notice comes, then the user answers the box.
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QMessageBox* box = BoxSaying(waiting);
        if (!box || QApplication::activeModalWidget() != box) return;
        poll.stop();
        vnk::Prompt::Notice(notice.toStdString(), vnk::MB_ICONINFORMATION, "VNK");
        QCoreApplication::processEvents();
        shown = BoxSaying(notice);
        boxAt = box->frameGeometry();
        if (shown) noticeAt = shown->frameGeometry();
        box->button(QMessageBox::Ok)->click();
    });
    poll.start();
    vnk::Prompt::MessageBox(waiting.toStdString(), "Error", vnk::MB_OK);
    QCoreApplication::processEvents();

    EXPECT_FALSE(boxAt.isEmpty());
    EXPECT_FALSE(noticeAt.intersects(boxAt))
        << "notice at " << noticeAt.x() << "," << noticeAt.y() << " " << noticeAt.width() << "x"
        << noticeAt.height() << " over the box at " << boxAt.x() << "," << boxAt.y() << " "
        << boxAt.width() << "x" << boxAt.height();
    ASSERT_FALSE(shown.isNull()) << "the notice is gone with the answered box";
    EXPECT_TRUE(shown->isVisible());
    delete shown.data();
    vnk::Prompt::SetResponder(before);
}

TEST(Notice, ANoticeOverADialogThatFillsTheScreenStaysOnTheScreen)
{
    // A dialog as tall as the screen (Graph Options on a screen 800 px high) leaves no room
    // beside it: the notice stands over it, but whole on the screen, its OK within reach.
    const vnk::Prompt::Responder before = vnk::Prompt::SetResponder(nullptr);
    vnk::InstallQtPlatform();
    const QRect room = QApplication::primaryScreen()->availableGeometry();
    QDialog dialog;
    dialog.setModal(true);
    dialog.setGeometry(room.x() + 20, room.y() + 10, room.width() - 40, room.height() - 20);
    const QString notice = "The instrument answers again.";
    QRect noticeAt;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (QApplication::activeModalWidget() != &dialog) return;
        poll.stop();
        vnk::Prompt::Notice(notice.toStdString(), vnk::MB_ICONINFORMATION, "VNK");
        QCoreApplication::processEvents();
        if (QMessageBox* shown = BoxSaying(notice)) {
            noticeAt = shown->frameGeometry();
            delete shown;
        }
        dialog.accept();
    });
    poll.start();
    dialog.exec();
    ASSERT_FALSE(noticeAt.isEmpty()) << "no notice";
    EXPECT_TRUE(room.contains(noticeAt))
        << "notice at " << noticeAt.x() << "," << noticeAt.y() << " " << noticeAt.width() << "x"
        << noticeAt.height() << " on a screen of " << room.width() << "x" << room.height();
    vnk::Prompt::SetResponder(before);
}
