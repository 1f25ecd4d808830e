#pragma once
// The parser and checker of a simulation set-up: turns the mechanism text into the species
// table, the compact line texts and the parsed rows; checks the kinetic constants; computes
// the equilibrium constant of every line, the Determined lines (whose constant closed cycles
// of other lines fix) and the concentrations at equilibrium. The set-up dialog, the CV
// Simulate command and the fitter each work on one of these.
#include "sim/SimSetup.h"

#include <cstdint>
#include <string>

class CSimMechanism {
public:
    vnk::sim::SimSetup m_setup;

    // ---- Parser (CSimMechanismParse.cpp) ----
    std::string m_strWork; // the text still to be parsed; callers put the mechanism here
    std::string m_strLine; // the line being parsed, as written
    int32_t m_nLine = 0;   // 1-based line being parsed, afterwards the line an error names
    int32_t m_nElectronLines = 0;
    vnk::sim::ReactionRow m_aRows[vnk::sim::kLineCells];

    // 1 when m_strWork is a valid mechanism; else 0 after showing an edit error.
    int ParseMechanism();
    int ParseLine();
    void BuildReactionRows();
    // 1 when the kinetic constants are acceptable; else 0 after edit error 14 or 15.
    int CheckKinetics();
    // Beep and the box titled "Edit Error" with the text of edit error n.
    void ShowEditError(int n) const;
    std::string EditErrorText(int n) const;
    // Stops the boxes (the fitter's copy shows nothing while it runs).
    bool m_bQuiet = false;

    // ---- Equilibrium (CSimMechanismEquilibrium.cpp) ----
    double m_adK[vnk::sim::kLineCells] = {};
    double m_adConc[vnk::sim::kSpeciesCells] = {};
    double m_dTemperatureK = 298.15;
    double m_dTotalConc = 0.0;
    double m_dTolerance = 1e-8;
    int32_t m_nDetermined = 0;
    int32_t m_anDetermined[vnk::sim::kLineCells] = {};
    vnk::sim::ReactionRow m_aSpeciesRows[vnk::sim::kLineCells];
    // Lines entered by the last cycle search, all start species together.
    int32_t m_nCycleWalkSteps = 0;
    // Passes of the propagation of the lines' constants, all lines together.
    int32_t m_nPropagationPasses = 0;

    void ComputeEquilibrium();
    int SolveEquilibrium();
    int SolveLinearEquilibrium();
    int SolveNonlinearEquilibrium();
    bool PrepareMechanism();
    bool IsDetermined(int line) const;
    // Equilibrium constant of line L at Init E from the present constants.
    double LineConstant(int line) const;

    // The whole preparation: text into m_strWork, parse, check, prepare.
    bool Prepare(const std::string& text);

private:
    std::string m_strLetters; // every distinct species letter met, also past the ninth
    int SpeciesOf(char letter) const;
    bool TotalIsZero();
};
