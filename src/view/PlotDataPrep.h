#pragma once
// The plot-array preparation over a PlotDataState: the frame (copies, time axis, images,
// dispatch, conventions) and the technique branches, split by family over several files.
#include "view/PlotDataState.h"
#include "view/PlotMode.h"

#include <vector>

class CPlotDataPrep {
public:
    explicit CPlotDataPrep(PlotDataState& state);
    void Run();

    // Shared by the family files.
    PlotDataState& s;
    int n = 0;         // points per block (clamped to the arrays)
    long long len = 0; // array length
    double k = 0.0;    // crystal mass factor
    int first = 0, last = 0;

    double WX(long long i) const { return (i >= 0 && i < len) ? double(s.m_pfX[i]) : 0.0; }
    double WY(long long i) const { return (i >= 0 && i < len) ? double(s.m_pfY[i]) : 0.0; }
    double WY2(long long i) const
    {
        return (s.m_pfY2 && i >= 0 && i < len) ? double(s.m_pfY2[i]) : 0.0;
    }
    double OX(long long i) const { return (i >= 0 && i < len) ? double(s.m_pfDataX[i]) : 0.0; }
    double OY(long long i) const { return (i >= 0 && i < len) ? double(s.m_pfDataY[i]) : 0.0; }
    void PutX(long long i, double v)
    {
        if (i >= 0 && i < len) s.m_pfDataX[i] = float(v);
    }
    void PutY(long long i, double v)
    {
        if (i >= 0 && i < len) s.m_pfDataY[i] = float(v);
    }
    void SetRange(long long from, long long to)
    {
        first = int(from);
        last = int(to);
    }

    void CopyBlock(int block);                // X and Y of a block, working to present
    void ChannelChoice();                     // by m_nDataPlotChannel
    void DivideBlock(int block, double area); // present block 0/1.. = working / area
    void DivideInPlace(int block, double area);
    void DivideRangeFromWorking(double area); // present = working / area over the range
    void DivideRangeInPlace(double area);
    PlotModeContext Context() const;
    // The row of the present technique, list and plot mode, with its special routine; false
    // when the list has no such entry.
    bool ApplyMode(int list, int mode);
    bool ApplyMode() { return ApplyMode(PlotModeListOf(s), s.m_nDataPlotMode); }

private:
    void RunSpecial(const PlotModeRow& row);
    void PrepareImages();
    void Dispatch();
    void CommonBranch();

    // Sweep, pulse and step techniques.
    void SweepBranch();
    void LinearSweepForm();  // polarisation window or power of a plain linear sweep
    void SweepChannelForm(); // auxiliary voltage and crystal forms
    void TafelBranch();
    void ChronoampBranch();
    void ChronocoulBranch();
    void SwvBranch();
    void DpaBranch();
    void TpaBranch();
    void DdpaBranch();
    void SsfBranch();
    void SstepBranch();
    void StepAbscissa(bool anson);
    void SsfPack(int which); // 0 sweeps, 1 steps, 2 all
    void SsfTimeAxisInPlace();
    // Amperometric, probe-curve and sensor techniques.
    void ItBranch();
    void ProbeCurveBranch(bool approach);
    void Charge();
    void SecondRun();
    // Potentiometric and galvanostatic techniques.
    void PotentiometricBranch();
    void Derivative(bool inverse);
    void CpCapacity(bool restart);
    void CpBlocks(PlotSpecial which);
    void Ramp(bool power);
    void GcdCapacity(bool restart);
    void MeasuredCurrent();
    // AC voltammetry and impedance.
    void AcVoltammetryBranch();
    void ImpedanceBranch();
    // Spectra.
    void NoiseBranch();
    void FtacvBranch();
    void NoiseSpectrum(int block);
    void NoiseImpedance();
    void FtacvWindowAverage(const float* values, int window, bool runTimeX);
    void FtacvHarmonic(int h, bool average);
    void FtacvSpectrum();
    std::vector<float> FtacvBaseline() const;
};
