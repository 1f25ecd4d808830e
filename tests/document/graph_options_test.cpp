// Graph Options without windows: the variant each technique and data set opens, the lists
// and their index remaps, and the tidying of the edited values.
#include "document/GraphOptions.h"
#include "document/TechniqueId.h"

#include <gtest/gtest.h>

namespace {

CGraphOptions Record(int technique)
{
    CGraphOptions o;
    o.m_nTechnique = technique;
    return o;
}

} // namespace

TEST(GraphOptionsVariant, TechniqueAndDataChooseTheDialogAndItsList)
{
    struct Case {
        int technique;
        int second, aux, qcm;
        int dialog;
        EGraphList list;
    };
    // Several rows repeat a technique with other flags, since the flags choose too: TECH_DPV moves
    // from 178 to 175 with a second curve, and TECH_IT keeps 175 but changes its list once
    // auxiliary data joins the second curve.
    const Case cases[] = {
        {TECH_CV, 0, 0, 0, 176, EGraphList::None},
        {TECH_CV, 1, 0, 0, 177, EGraphList::DataSelect},
        {TECH_SCV, 0, 0, 1, 177, EGraphList::DataSelect},
        {TECH_LSV, 0, 0, 0, 177, EGraphList::DataSelect},
        {TECH_TAFEL, 1, 0, 0, 179, EGraphList::PlotType},
        {TECH_DPV, 0, 0, 0, 178, EGraphList::None},
        {TECH_DPV, 1, 0, 0, 175, EGraphList::DataSelect},
        {TECH_ACV, 0, 0, 0, 174, EGraphList::PlotType},
        {TECH_SECM, 0, 0, 0, 326, EGraphList::PlotType},
        {TECH_SPC, 0, 0, 0, 178, EGraphList::None},
        {44, 0, 0, 0, 178, EGraphList::None},
        {TECH_IT, 1, 0, 0, 175, EGraphList::DataSelect},
        {TECH_IT, 1, 1, 0, 175, EGraphList::PlotType},
        {TECH_CP, 1, 0, 0, 175, EGraphList::PlotType},
        {TECH_IMP, 0, 0, 0, 175, EGraphList::PlotType},
    };
    for (const Case& c : cases) {
        CGraphOptions o = Record(c.technique);
        o.m_bSecondCurve = c.second, o.m_bAuxRecording = c.aux, o.m_bQcmData = c.qcm;
        const auto v = ChooseGraphOptionsVariant(o);
        EXPECT_EQ(v.dialog, c.dialog) << c.technique;
        EXPECT_EQ(v.list, c.list) << c.technique;
        // Dialog 177 alone does not mean sweep only: TECH_CV with a second curve opens it as well.
        // The flag needs TECH_LSV with none of the three extra signals.
        EXPECT_EQ(v.sweepOnly, c.technique == TECH_LSV && !c.second && !c.aux && !c.qcm);
    }
}

TEST(GraphOptionsVariant, ListsFollowTheSignalsOfTheData)
{
    // The second curve is needed here, because TECH_CV without it gets a variant that has no list.
    CGraphOptions cv = Record(TECH_CV);
    cv.m_bSecondCurve = 1;
    EXPECT_EQ(GraphDataList(cv, ChooseGraphOptionsVariant(cv)),
              (std::vector<std::string>{"Current 1", "Current 2", "Current 1 & 2"}));

    CGraphOptions lsv = Record(TECH_LSV);
    EXPECT_EQ(GraphDataList(lsv, ChooseGraphOptionsVariant(lsv)).size(), 4u);

    // An entry's position is the index a choice starts from, so the checks pin the length and
    // single positions: a missing or added entry would shift the later ones.
    CGraphOptions imp = Record(TECH_IMP);
    const auto impList = GraphDataList(imp, ChooseGraphOptionsVariant(imp));
    ASSERT_EQ(impList.size(), 14u);
    EXPECT_EQ(impList[0], "Nyquist:   Z''  -  Z'");
    EXPECT_EQ(impList[4], "Interactive 3D Plot - log freq");

    CGraphOptions impe = Record(TECH_IMPE);
    const auto impeList = GraphDataList(impe, ChooseGraphOptionsVariant(impe));
    ASSERT_EQ(impeList.size(), 19u);
    EXPECT_EQ(impeList[13], "Rs  -  E");
    EXPECT_EQ(impeList[18], "1/(Cp*Cp)  -  E     Mott-Schottky");

    // Labels count from 1 and positions from 0, so position 9 reads "Segment 10".
    CGraphOptions ssf = Record(TECH_SSF);
    const auto ssfList = GraphDataList(ssf, ChooseGraphOptionsVariant(ssf));
    ASSERT_EQ(ssfList.size(), 15u);
    EXPECT_EQ(ssfList[0], "Segment 1:  Sweep");
    EXPECT_EQ(ssfList[9], "Segment 10: Step");
    EXPECT_TRUE(GraphData2List(ssf).empty());
    // The same record is used again: the second list is empty until auxiliary recording is set,
    // and is built from the record's present flags.
    ssf.m_bAuxRecording = 1;
    EXPECT_EQ(GraphData2List(ssf), (std::vector<std::string>{"Current", "voltage"}));

    // Probe scan curves in an amperometric mode without a second electrode: nothing to pick.
    CGraphOptions psc = Record(TECH_PSC);
    EXPECT_TRUE(GraphDataList(psc, ChooseGraphOptionsVariant(psc)).empty());

    CGraphOptions secm = Record(TECH_SECM);
    secm.m_nProbeMode = 3;
    EXPECT_EQ(GraphImageDataList(secm).back(), "Z\"");
    secm.m_nProbeMode = 4;
    EXPECT_TRUE(GraphImageDataList(secm).empty());
}

// The list has seven consecutive positions, but the last two are stored with a gap: 5 becomes 9
// and 6 becomes 10, while 4 stays 4. GraphListPosition has to undo this when the dialog opens, or
// a stored 10 would point past the end of the list.
TEST(GraphOptionsVariant, CapacityListsOfCpWithASecondElectrodeStoreTheirOwnIndices)
{
    CGraphOptions cp = Record(TECH_CP);
    cp.m_bSecondCurve = 1;
    const auto v = ChooseGraphOptionsVariant(cp);
    const auto entries = GraphDataList(cp, v);
    ASSERT_EQ(entries.size(), 7u);
    EXPECT_EQ(entries[6], "Potential & Currnt - time");
    EXPECT_EQ(GraphListStored(v, 6), 10);
    EXPECT_EQ(GraphListStored(v, 5), 9);
    EXPECT_EQ(GraphListStored(v, 4), 4);
    EXPECT_EQ(GraphListPosition(v, 10), 6);
    EXPECT_EQ(GraphListPosition(v, 3), 3);
    // Without those signals the indices pass through.
    const auto plain = ChooseGraphOptionsVariant(Record(TECH_CP));
    EXPECT_EQ(GraphListStored(plain, 6), 6);

    // The way back depends on the technique: stored 3 stays 3 for the list above but selects the
    // first entry here.
    CGraphOptions sisecm = Record(TECH_SISECM);
    EXPECT_EQ(GraphListPosition(ChooseGraphOptionsVariant(sisecm), 3), 0);
}

TEST(GraphOptionsTidy, SegmentsAreClampedToTheDataThenOrdered)
{
    CGraphOptions o = Record(TECH_CV);
    // With four segments the first, 5, is cut to 4; the pair 4 and 3 is then exchanged to give 3
    // and 4.
    o.m_fSegments = 4.0f;
    o.m_nFirstSegment = 5, o.m_nLastSegment = 3;
    TidyGraphOptions(o, ChooseGraphOptionsVariant(o));
    EXPECT_EQ(o.m_nFirstSegment, 3);
    EXPECT_EQ(o.m_nLastSegment, 4);

    // The count is cut, not rounded: 2.9 allows two segments, so a last segment of 3 becomes 2.
    o.m_fSegments = 2.9f; // whole segments only
    o.m_nFirstSegment = 1, o.m_nLastSegment = 3;
    TidyGraphOptions(o, ChooseGraphOptionsVariant(o));
    EXPECT_EQ(o.m_nLastSegment, 2);

    // The sweep-only variant ignores the typed segments: 2 and 5 both become 1 although the data
    // has six.
    CGraphOptions lsv = Record(TECH_LSV);
    lsv.m_fSegments = 6;
    lsv.m_nFirstSegment = 2, lsv.m_nLastSegment = 5;
    TidyGraphOptions(lsv, ChooseGraphOptionsVariant(lsv));
    EXPECT_EQ(lsv.m_nFirstSegment, 1);
    EXPECT_EQ(lsv.m_nLastSegment, 1);

    // Variants without segment edits leave them alone.
    CGraphOptions it = Record(TECH_IT);
    // These values are both beyond the count and in the wrong order, so either rule would change
    // the 7 if it were applied.
    it.m_fSegments = 1, it.m_nFirstSegment = 7, it.m_nLastSegment = 2;
    TidyGraphOptions(it, ChooseGraphOptionsVariant(it));
    EXPECT_EQ(it.m_nFirstSegment, 7);
}

TEST(GraphOptionsTidy, AreaAndRanges)
{
    // Zero and negative areas are replaced by 1; the positive 0.5 further down is kept.
    for (float area : {0.0f, -2.0f}) {
        CGraphOptions o = Record(TECH_IT);
        o.m_fElectrodeArea = area;
        TidyGraphOptions(o, ChooseGraphOptionsVariant(o));
        EXPECT_EQ(o.m_fElectrodeArea, 1.0f) << area;
    }
    CGraphOptions o = Record(TECH_SECM);
    o.m_fElectrodeArea = 0.5f;
    // X is reversed and gets exchanged, Y has equal ends and stays as it is, and Z is reversed but
    // left alone. Values are moved and not recalculated, so exact comparison holds.
    o.m_fPlotXMin = 1.0f, o.m_fPlotXMax = -1.0f;
    o.m_fPlotYMin = 2.0f, o.m_fPlotYMax = 2.0f;
    o.m_fPlotZMin = 3.0f, o.m_fPlotZMax = -3.0f;
    TidyGraphOptions(o, ChooseGraphOptionsVariant(o));
    EXPECT_EQ(o.m_fElectrodeArea, 0.5f);
    EXPECT_EQ(o.m_fPlotXMin, -1.0f);
    EXPECT_EQ(o.m_fPlotXMax, 1.0f);
    EXPECT_EQ(o.m_fPlotYMin, 2.0f);
    EXPECT_EQ(o.m_fPlotZMin, 3.0f); // the Z range stays as typed
}

TEST(GraphOptionsTidy, DataSelectionOfTheGeneralVariantResetsThePlotType)
{
    CGraphOptions o = Record(TECH_IT);
    // The second curve is what gives TECH_IT the data selection list; with it, plot type 1 goes
    // back to 0.
    o.m_bSecondCurve = 1;
    o.m_nPlotType = 1;
    TidyGraphOptions(o, ChooseGraphOptionsVariant(o));
    EXPECT_EQ(o.m_nPlotType, 0);
}

TEST(GraphOptionsModal, CancelLeavesTheRecordAndOkTidiesIt)
{
    // s_editor is static and stands in for the dialog in DoModal, so it is saved here and put back
    // at the end. The first editor also holds a reference to the local opened and must not stay
    // installed after the test.
    const auto saved = CGraphOptions::s_editor;
    CGraphOptions o = Record(TECH_LSV);
    o.m_fSegments = 3, o.m_nFirstSegment = 2, o.m_nLastSegment = 3;
    int opened = 0;
    CGraphOptions::s_editor = [&](CGraphOptions& r, const CGraphOptions::Variant& v) {
        ++opened;
        EXPECT_EQ(v.dialog, 177);
        // The record holds 2 and 3, yet the editor already sees 1: the values are adjusted before
        // it opens.
        EXPECT_EQ(r.m_nFirstSegment, 1); // the sweep-only form opens on 1 and 1
        r.m_nFirstSegment = 3;
        r.m_fPlotXMin = 1, r.m_fPlotXMax = 0;
        return 0;
    };
    EXPECT_EQ(o.DoModal(), 0);
    // After the editor returns 0, neither its edits nor the adjustment made for opening remain:
    // the first segment is 2 again, not 3 or 1.
    EXPECT_EQ(o.m_nFirstSegment, 2);
    EXPECT_EQ(o.m_fPlotXMin, 0.0f);
    CGraphOptions::s_editor = [](CGraphOptions& r, const CGraphOptions::Variant&) {
        r.m_fPlotXMin = 1, r.m_fPlotXMax = 0;
        return 1;
    };
    // A result of 1 keeps the edits and tidies them: the reversed X range 1 to 0 becomes 0 to 1,
    // and the first segment drops from 2 to 1.
    EXPECT_EQ(o.DoModal(), 1);
    EXPECT_EQ(o.m_nFirstSegment, 1);
    EXPECT_EQ(o.m_fPlotXMax, 1.0f);
    // Just the first editor counts its calls, so two DoModal calls leave opened at 1.
    EXPECT_EQ(opened, 1);
    CGraphOptions::s_editor = saved;
}
