// The impedance z-plot through a run, the way a person gets there: an impedance file saved
// with "Interactive 3D Plot - log freq" opened from File > Open shows its z-plot; a run of
// vnk-instrument's Randles cell from that document (with the file's settings) draws live and,
// when it ends, the z-plot comes back with the measured spectrum.
#include "GuiSession.h"
#include "ImpedanceSetup.h"
#include "ModalScript.h"
#include "ScreenHelpers.h"

#include "app/CChildFrame.h"
#include "app/CMainFrame.h"
#include "document/CRoDoc.h"
#include "plot3d/CVTKpipelineZplot.h"
#include "support/Plot3DFixture.h"
#include "view/ui/CRoView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <gtest/gtest.h>
#include <vtkActor.h>
#include <vtkMapper.h>

#include <cmath>

namespace {

using vnk::test::Pump;

CVTKpipelineZplot* Zplot(vnk::test::GuiSession& s)
{
    auto* view = dynamic_cast<CRoView*>(s.DocumentWindow()->View());
    return view ? dynamic_cast<CVTKpipelineZplot*>(view->m_vtkZplot.get()) : nullptr;
}

TEST(Plot3DRun, ImpedanceRunFromAZplotDocumentShowsTheMeasuredSpectrum)
{
    Install3DPlots();
    vnk::test::GuiSession s({"--randles", "100,1000,1e-6", "--speed", "25"});
    ASSERT_TRUE(s.Started()) << s.Error();
    s.Frame().resize(1000, 760);
    // The run's settings go into the file with the spectrum.
    vnk::test::ChooseSingleFreqImpedance(s);
    vnk::test::FillImpedanceSpectrum(s.Doc());
    const QString file = QString(VNK_TEST_OUTPUT_DIR) + "/randles-zplot.bin";
    ASSERT_TRUE(vnk::test::SaveDataFile(s.Doc(), file.toStdString()));
    s.Boxes().Clear();
    {
        vnk::test::ModalScript script;
        script.Expect(
            "open", [](QWidget& w) { return qobject_cast<QFileDialog*>(&w) != nullptr; },
            [file](QWidget& w) {
                if (auto* edit = w.findChild<QLineEdit*>("fileNameEdit")) edit->setText(file);
                QMetaObject::invokeMethod(qobject_cast<QDialog*>(&w), "accept");
            });
        ASSERT_TRUE(s.ChooseMenu("File", "Open..."));
        EXPECT_TRUE(script.Done()) << script.Report();
    }
    Pump(200);
    CVTKpipelineZplot* p = Zplot(s);
    ASSERT_TRUE(p && p->IsMade()) << testing::PrintToString(s.Boxes().Texts());
    // The file's spectrum: 0.1 Hz to 100 kHz, six decades of log frequency.
    const double fileDecades =
        p->BoxActor()->GetMapper()->GetBounds()[3] - p->BoxActor()->GetMapper()->GetBounds()[2];
    EXPECT_NEAR(fileDecades, 6, 1e-3);

    // Opening the file gave the setup its frequencies: the run scans 100 kHz to 0.1 Hz.
    EXPECT_EQ(s.Doc().m_fHighFreq, 1e5f);
    EXPECT_EQ(s.Doc().m_fLowFreq, 0.1f);
    ASSERT_TRUE(s.RunExperiment({}, 60000)) << testing::PrintToString(s.Boxes().Texts());
    Pump(300);
    p = Zplot(s);
    ASSERT_TRUE(p && p->IsMade()) << testing::PrintToString(s.Boxes().Texts());
    EXPECT_EQ(s.Doc().m_strDataTitle, "Run Unsaved");
    // The box is the measured spectrum's, not the file's. The 100 kHz decade is entered only
    // above 100 kHz, so the run starts at the top of the 10 kHz decade, 10^4.75 Hz at 4 points
    // a decade (the instrument makes 56.25 kHz of it), and ends at 0.1 Hz: 5.75 decades where
    // the file held 6.
    const CRoDoc& d = s.Doc();
    ASSERT_GT(d.m_nDataPoints, 1);
    EXPECT_NEAR(d.m_pfDataX[0], std::pow(10.0, 4.75), 0.001 * std::pow(10.0, 4.75));
    EXPECT_NEAR(d.m_pfDataX[d.m_nDataPoints - 1], 0.1, 1e-6);
    const double* b = p->BoxActor()->GetMapper()->GetBounds();
    EXPECT_NEAR(b[3] - b[2], std::log10(d.m_pfDataX[0]) + 1, 1e-3);
    EXPECT_NEAR(b[3] - b[2], 5.75, 0.002);
    EXPECT_TRUE(p->CurveShown());
    p->Grab().save(QString(VNK_TEST_OUTPUT_DIR) + "/impedance-run-zplot.png");
}

} // namespace
