#pragma once
// The document's side of the series loop: runs through Run Experiment, the present Y values
// and the numbered save. Repetitive and multiplexer runs add their waits before each run.
#include "document/RunSeries.h"

class CRoDoc;

class CDocSeriesSteps : public CRunSeriesSteps {
public:
    explicit CDocSeriesSteps(CRoDoc& doc) : m_doc(doc) {}

    bool Run(int number) override;
    const float* PresentY() const override;
    void SetPresentY(const std::vector<float>& y) override;
    bool Save(const std::string& stem) override;

    // The present data are the last file written (its name is the document's save name).
    bool LastWritten() const { return m_bLastWritten; }
    // After the series: the present data show the last run, unless it was refused.
    void Finish(const RunSeriesResult& result);

protected:
    CRoDoc& m_doc;

private:
    bool m_bLastWritten = false;
    int m_nRuns = 0;
};
