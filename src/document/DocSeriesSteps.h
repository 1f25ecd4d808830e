#pragma once
// The document's side of the series loop: runs through Run Experiment, the present Y values
// and the numbered save. Repetitive and multiplexer runs add their waits before each run.
#include "document/RunSeries.h"
#include "document/SeriesServices.h"

#include <string>

class CRoDoc;

class CDocSeriesSteps : public CRunSeriesSteps {
public:
    CDocSeriesSteps(CRoDoc& doc, std::string base) : m_doc(doc), m_base(std::move(base)) {}

    bool Run(int number) override;
    const float* PresentY() const override;
    void SetPresentY(const std::vector<float>& y) override;
    bool Save(const std::string& stem) override;

    // The present data are the last file written (its name is the document's save name).
    bool LastWritten() const { return m_bLastWritten; }
    // After the series: the present data show the last run, unless it was refused.
    void Finish(const RunSeriesResult& result);

protected:
    // The prompt before run `number`: its number, the total, the base file and the model.
    SSeriesPrompt PromptFor(int number) const;

    CRoDoc& m_doc;
    std::string m_base;

private:
    bool m_bLastWritten = false;
    int m_nRuns = 0;
};
