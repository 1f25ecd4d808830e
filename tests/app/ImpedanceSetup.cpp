/*
 * Queues an answer for each of the two modal dialogs, technique chooser and parameter dialog,
 * before sending the command that leads to them. Both steps have to be in the script by then,
 * because its timer answers the dialogs as they appear and would reject one it has no step for.
 */
#include "ImpedanceSetup.h"

#include "ModalScript.h"
#include "document/CommandIds.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace vnk::test {

namespace {
void Type(QWidget& w, int id, const char* text)
{
    if (auto* e = Control<QLineEdit>(w, id)) e->setText(text);
}
} // namespace

void ChooseImpedance(GuiSession& s, int mode, const char* initE)
{
    ModalScript script;
    script.Expect(
        "technique chooser", [](QWidget& w) { return Control<QListWidget>(w, 1120) != nullptr; },
        [](QWidget& w) {
            // The matcher has just found this same list, so the pointer needs no null check here.
            QListWidget* list = Control<QListWidget>(w, 1120);
            const auto rows = list->findItems("A.C. Impedance", Qt::MatchContains);
            ASSERT_FALSE(rows.isEmpty());
            list->setCurrentItem(rows.front());
            Control<QPushButton>(w, 1)->click();
        });
    script.Expect(
        "impedance parameters", ModalScript::TitleIs("A.C. Impedance Parameters"),
        [mode, initE](QWidget& w) {
            Type(w, 154, "0.005");
            Type(w, 134, initE);
            Type(w, 159, "10000");
            Type(w, 469, "10");
            Type(w, 139, "0");
            for (int id : {1420, 1421, 1422, 1423}) Type(w, id, "4");
            // The three mode buttons have consecutive ids starting at 201, so mode 1 clicks 202;
            // mode has to stay within 0 to 2.
            Control<QRadioButton>(w, 201 + mode)->click(); // "FT", "Single Freq.", "Galvanostatic"
            Control<QPushButton>(w, 1)->click();
        });
    s.Command(ID_TECHNIQUE);
    ASSERT_TRUE(script.Done()) << script.Report();
}

void ChooseSingleFreqImpedance(GuiSession& s) { ChooseImpedance(s, 1); }

} // namespace vnk::test
