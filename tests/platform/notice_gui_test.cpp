// A notice (a box that waits for nothing) shown while a box waits for the user's answer: it
// stands clear of that box, whose text it would hide, and outlives its answer.
#include "platform/Prompt.h"
#include "platform/ui/QtPlatform.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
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
