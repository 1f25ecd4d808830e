/*
 * Prepares the document fields and stage globals of a SECM test, then goes through the technique
 * and parameter commands. ChooseSecm only adds the stage state before handing over to
 * ChooseSecmAsStarted, and DiskImage has the signature to serve as the fill of either.
 */
#include "ProbeSetup.h"

#include "DialogInput.h"
#include "ModalScript.h"
#include "document/CRoDoc.h"
#include "stage/StageGlobals.h"
#include "stage/ui/CProbeControlDlg730.h"

#include <QComboBox>
#include <QTimer>
#include <gtest/gtest.h>

namespace vnk::test {

std::vector<std::string> DiskProbe()
{
    return {"--probe", "disk", "--probe-gap", "5", "--speed", "25"};
}

void ProbeAt(CRoDoc& doc, float sensitivity, int sensIndex, float quietTime)
{
    doc.m_fProbeE = 0.5f;
    doc.m_fSensitivity = sensitivity;
    doc.m_nSensitivityIndex = sensIndex;
    doc.m_fQuietTime = quietTime;
}

void StageAtMidTravel()
{
    g_bStepperReset = 1;
    g_fPiezoX = g_fPiezoY = g_fPiezoZ = 42.5f;
}

void ChooseSecm(GuiSession& s, const std::function<void(QWidget&)>& fill)
{
    StageAtMidTravel();
    ChooseSecmAsStarted(s, fill);
}

void ChooseSecmAsStarted(GuiSession& s, const std::function<void(QWidget&)>& fill)
{
    // Done before the script exists, so that its timer cannot take a dialog shown here for an
    // unexpected one.
    ASSERT_TRUE(s.ChooseTechnique("SECM - "));
    ModalScript script;
    script.Expect("imaging parameters",
                  ModalScript::TitleIs("Scanning Electrochemical Microscope Parameters"), fill);
    ASSERT_TRUE(s.ChooseMenu("Setup", "Parameters..."));
    ASSERT_TRUE(script.Done()) << script.Report();
}

void DiskImage(QWidget& w)
{
    Type(w, 1006, "0.5");
    Type(w, 1007, "0");
    Type(w, 1010, "50");
    Type(w, 1011, "40");
    Type(w, 1013, "1");
    Type(w, 1014, "0.004");
    Type(w, 139, "1");
    if (auto* sens = Control<QComboBox>(w, 321)) sens->setCurrentIndex(8);
    Click(w, 1);
}

void WhenProbePanelIdle(QWidget& w, const std::function<void(CProbeControlDlg730&)>& act)
{
    // The cast is unchecked: w has to be the probe control panel.
    auto& panel = static_cast<CProbeControlDlg730&>(w);
    if (panel.Idle()) return act(panel);
    // The panel is both the timer's parent and the connection's context, so destroying it ends the
    // polling and the captured reference is not used afterwards. act is captured by copy because
    // this function returns before the timer fires.
    auto* poll = new QTimer(&panel);
    QObject::connect(poll, &QTimer::timeout, &panel, [&panel, poll, act] {
        if (!panel.Idle()) return;
        // Stopped before act runs, since act may turn the event loop and a further timeout would
        // call it twice; deleteLater because the timer is still emitting its signal.
        poll->stop();
        poll->deleteLater();
        act(panel);
    });
    poll->start(20);
}

} // namespace vnk::test
