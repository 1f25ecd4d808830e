#pragma once
// A menu item's action as a person finds it: by the menu's title and the item's text (the
// text before any accelerator), its enabled state brought up to date as opening the menu does.
//   QAction* a = vnk::test::MenuAction(frame, "&Setup", "&Parameters...");
#include <QString>

class CMainFrame;
class QAction;

namespace vnk::test {

QAction* MenuAction(CMainFrame& frame, const QString& menu, const QString& item);

} // namespace vnk::test
