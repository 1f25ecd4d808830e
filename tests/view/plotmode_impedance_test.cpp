// AC voltammetry and impedance plot forms against an analytic Randles circuit.
#include "PlotModeFixture.h"
#include "view/PlotModeTechniques.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

using namespace plottech;

namespace {

// Compares the plot forms of impedance records with the same quantities worked out in double
// precision from a known circuit. Spectrum stores the results of Randles as real parts in block 0
// and imaginary parts in block 1, and Prepare turns these working values into one form in the
// output arrays. The working values stay unchanged, so tests call Prepare with several modes in a
// row. Small hand-made records cover zero impedance, AC voltammetry and a probe curve.
constexpr double kRs = 10.0, kRct = 100.0, kCdl = 1e-5;

// Rs in series with Rct and Cdl in parallel: about 110 ohm at low and 10 at high frequency. At 1 /
// (Rct * Cdl) = 1000 rad/s it is 60 - 50j; the imaginary part is negative, which fixes the signs
// expected below.
std::complex<double> Randles(double f)
{
    const std::complex<double> jwc(0.0, 2.0 * M_PI * f * kCdl);
    return kRs + kRct / (1.0 + jwc * kRct);
}

// Impedance spectrum from 0.1 Hz to 100 kHz, Zr in block 0, Zi in block 1; optionally the
// same circuit with Rct doubled appended as the fit (blocks 2 and 3).
PlotDoc Spectrum(int n, bool fit)
{
    PlotDoc d(IMP, n);
    d.s.m_bFitAppended = fit;
    for (int j = 0; j < n; ++j) {
        // Six decades in equal log steps, five points per decade for n = 31. n must be at least 2,
        // or the step divides by n - 1 = 0.
        const double f = std::pow(10.0, -1.0 + 6.0 * j / (n - 1));
        const auto z = Randles(f);
        d.X(0, j) = float(f);
        d.Y(0, j) = float(z.real());
        d.Y(1, j) = float(z.imag());
        const auto zf =
            kRs + 2 * kRct / (1.0 + std::complex<double>(0.0, 2 * M_PI * f * kCdl) * 2.0 * kRct);
        d.Y(2, j) = float(zf.real());
        d.Y(3, j) = float(zf.imag());
    }
    return d;
}

} // namespace

TEST(ImpedanceForms, NyquistIsTheSemicircle)
{
    PlotDoc d = Spectrum(31, false);
    d.Prepare(0);
    EXPECT_EQ(d.Last(), 31);
    for (int j = 0; j < 31; ++j) {
        const double zr = d.DX(0, j), mzi = d.DY(0, j);
        // (Zr - Rs - Rct/2)^2 + Zi^2 = (Rct/2)^2
        ASSERT_NEAR(std::hypot(zr - kRs - kRct / 2, mzi), kRct / 2, 1e-3);
        // The form plots -Zi upwards, and the circuit's Zi is never positive.
        ASSERT_GE(mzi, 0.0);
    }
}

TEST(ImpedanceForms, BodeMagnitudeAndPhaseOnTwoAxes)
{
    PlotDoc d = Spectrum(31, true);
    d.Prepare(1);
    EXPECT_EQ(d.s.m_nPlotType, 3);
    // 2 * 31 covers magnitude and phase. The fit's values in blocks 2 and 3, from index 62 on, are
    // converted too and checked below.
    EXPECT_EQ(d.Last(), 62); // with the fit
    for (int j = 0; j < 31; ++j) {
        const double f = d.X(0, j);
        const auto z = Randles(f);
        ASSERT_NEAR(d.DX(0, j), std::log10(f), 1e-5);
        ASSERT_NEAR(d.DX(1, j), std::log10(f), 1e-5);
        ASSERT_NEAR(d.DY(0, j), std::log10(std::abs(z)), 1e-5);
        ASSERT_NEAR(d.DY(1, j), -std::arg(z) * 180.0 / M_PI, 1e-3);
        const auto zf = std::complex<double>(d.Y(2, j), d.Y(3, j));
        ASSERT_NEAR(d.DY(2, j), std::log10(std::abs(zf)), 1e-5);
        ASSERT_NEAR(d.DY(3, j), -std::arg(zf) * 180.0 / M_PI, 1e-3);
    }
}

TEST(ImpedanceForms, AdmittanceAndFrequencyForms)
{
    PlotDoc d = Spectrum(13, false);
    for (int mode : {5, 6, 7, 8, 9, 10, 11, 12, 13}) {
        SCOPED_TRACE(mode);
        d.Prepare(mode);
        for (int j = 0; j < 13; ++j) {
            // The expected values start from the stored floats, so rounding of the input cannot
            // show up as a difference.
            const double f = d.X(0, j), w = 6.2831855 * f;
            const auto z = std::complex<double>(d.Y(0, j), d.Y(1, j));
            const auto y = 1.0 / z;
            double ex0 = 0, ey0 = 0, ey1 = 0;
            // clang-format off
            switch (mode) {
            // Zi is negative here, so its magnitude is taken before the logarithm.
            case 5: ex0 = std::log10(f); ey0 = std::log10(std::fabs(z.imag())); ey1 = std::log10(z.real()); break;
            case 6: ex0 = std::log10(f); ey0 = std::log10(std::abs(y)); break;
            case 7: ex0 = y.real(); ey0 = y.imag(); break;
            case 8: ex0 = 1 / std::sqrt(w); ey0 = z.imag(); ey1 = z.real(); break;
            case 9: ex0 = w * z.imag(); ey0 = z.real(); break;
            case 10: ex0 = z.imag() / w; ey0 = z.real(); break;
            case 11: ex0 = std::sqrt(w); ey0 = z.real() / z.imag(); break;
            case 12: ex0 = 1 / (z.real() * w); ey0 = 1 / (z.imag() * w); break;
            case 13: ex0 = y.real() / w; ey0 = y.imag() / w; break;
            }
            // clang-format on
            auto near = [](double a, double b) {
                // Relative above 1, absolute below: an expected 2000 may be off by 0.02, an
                // expected 0.001 by 1e-5.
                return std::fabs(a - b) <= 1e-5 * std::max(1.0, std::fabs(b));
            };
            EXPECT_TRUE(near(d.DX(0, j), ex0)) << j << " x " << d.DX(0, j) << " vs " << ex0;
            EXPECT_TRUE(near(d.DY(0, j), ey0)) << j << " y " << d.DY(0, j) << " vs " << ey0;
            if (mode == 5 || mode == 8) {
                EXPECT_TRUE(near(d.DY(1, j), ey1)) << j;
            }
        }
        // Modes 5 and 8 draw two curves, hence 2 * 13 = 26.
        EXPECT_EQ(d.Last(), (mode == 5 || mode == 8) ? 26 : 13);
    }
}

TEST(ImpedanceForms, WorkedPointAndZeroImpedance)
{
    PlotDoc d(IMP, 2);
    d.X(0, 0) = 1.0f;
    d.Y(0, 0) = 3.0f;
    d.Y(1, 0) = -4.0f;
    d.X(0, 1) = 1.0f; // Zr = Zi = 0
    d.Prepare(1);
    EXPECT_NEAR(d.DX(0, 0), 0.0, 1e-7);
    EXPECT_NEAR(d.DY(0, 0), 0.69897, 1e-5);
    EXPECT_NEAR(d.DY(1, 0), 53.130102, 1e-4);
    // |Z| is the root of the floored square, so log10 gives -20 / 2 = -10.
    EXPECT_NEAR(d.DY(0, 1), -10.0, 1e-6); // |Z|^2 floor 1e-20
    d.Prepare(0);
    EXPECT_FLOAT_EQ(d.DX(0, 0), 3.0f);
    EXPECT_FLOAT_EQ(d.DY(0, 0), 4.0f);
    d.Prepare(7);
    EXPECT_FLOAT_EQ(d.DX(0, 1), 1e20f);
    EXPECT_FLOAT_EQ(d.DY(0, 1), 1e20f);
    d.Prepare(6);
    EXPECT_FLOAT_EQ(d.DY(0, 1), -20.0f); // |Y| of a zero impedance counts as 1e-20
}

TEST(ImpedanceForms, SingleFrequencySeriesAgainstTimeAndPotential)
{
    const double f = 1000.0, w = 6.2831855 * f;
    for (int tech : {int(IMPT), int(IMPE)}) {
        SCOPED_TRACE(tech);
        PlotDoc d(tech, 2);
        d.s.m_fFrequency = float(f);
        const auto z = Randles(f);
        d.Y(0, 0) = float(z.real());
        d.Y(1, 0) = float(z.imag()); // point 1: Zr = Zi = 0
        d.Prepare(0);
        EXPECT_NEAR(d.DY(0, 0), std::log10(std::abs(z)), 1e-5);
        // The floors of a zero impedance under log |Z| and log |Z"|, log |Z'|: 0.001 and
        // 1e-6 against time and for the data of a data file; 1e-20 for the present data
        // against potential.
        for (const bool file : {false, true}) {
            SCOPED_TRACE(file ? "file data" : "present data");
            d.s.m_bFileData = file;
            // As logarithms the floors 0.001, 1e-6 and 1e-20 read -3, -6 and -20; only IMPE with
            // present data takes the last.
            const double logZ = tech == IMPE && !file ? -20.0 : -3.0;
            const double logPart = tech == IMPE && !file ? -20.0 : -6.0;
            d.Prepare(0);
            EXPECT_FLOAT_EQ(d.DY(0, 1), float(logZ));
            d.Prepare(6);
            EXPECT_FLOAT_EQ(d.DY(0, 1), float(logPart));
            EXPECT_FLOAT_EQ(d.DY(1, 1), float(logPart));
        }
        d.s.m_bFileData = false;
        d.Prepare(14);
        // With Z about 12.5 - 15.5j the series capacitance is about 1.03e-5 F. dd is the square of
        // Zr / Zi, about 0.645, and turns the series values into parallel ones: about 31.8 ohm for
        // mode 15 and 6.2e-6 F for mode 16.
        const double cs = -1.0 / (w * z.imag());
        EXPECT_NEAR(d.DY(0, 0), cs, 1e-6 * cs);
        d.Prepare(15);
        const double dd = std::pow(w * z.real() * cs, 2);
        EXPECT_NEAR(d.DY(0, 0), (dd + 1) * z.real() / dd, 1e-3);
        d.Prepare(16);
        EXPECT_NEAR(d.DY(0, 0), cs / (dd + 1), 1e-6 * cs);
        // Zero impedance: the log forms of Y and its parts take the floor 1e-20, the
        // admittance itself is undefined (1e20).
        const struct {
            int mode, block;
            float value;
        } zero[] = {{7, 0, -20.0f}, {8, 0, 1e20f},  {9, 0, 1e20f},   {10, 0, 1e20f},
                    {11, 0, 1e20f}, {11, 1, 1e20f}, {12, 0, -20.0f}, {12, 1, -20.0f}};
        for (const auto& z0 : zero) {
            d.Prepare(z0.mode);
            EXPECT_FLOAT_EQ(d.DY(z0.block, 1), z0.value) << z0.mode << " block " << z0.block;
        }
    }
}

TEST(ImpedanceForms, MottSchottkyDividesByTheAreaBeforeSquaring)
{
    PlotDoc d(IMPE, 1);
    d.s.m_fFrequency = 1000.0f;
    d.s.m_bDataCurrentDensity = true;
    d.s.m_fDataElectrodeArea = 0.1f;
    d.Y(0, 0) = 5.0f;
    d.Y(1, 0) = -100.0f;
    d.Prepare(17);
    // The capacitance per area is 1.59e-6 / 0.1 = 1.59e-5, so 1 / cs^2 is about 3.9e9. Dividing
    // the finished 1 / cs^2 by the area instead would give 3.9e12.
    const double cs = -1.0 / (6.2831855 * 1000.0 * -100.0) / 0.1;
    EXPECT_NEAR(d.DY(0, 0), 1.0 / (cs * cs), 1e-6 / (cs * cs));
}

TEST(AcVoltammetryForms, PhaseComponents)
{
    PlotDoc d(ACV, 2);
    d.s.m_fAmplitude = 0.005f;
    d.s.m_fFrequency = 10.0f;
    d.s.m_fPhase = 30.0f;
    d.s.m_bDataCurrentDensity = true;
    d.s.m_fDataElectrodeArea = 2.0f;
    d.Y(1, 0) = 6.0f; // a
    d.Y(2, 0) = 8.0f; // b
    d.Y(1, 1) = 2.0f; // b = 0
    d.Y(3, 0) = 77.0f;
    // These are 6 and 8 over the area 2. The modulus is 5 and the angle 53.13 degrees, so mode 1
    // with a phase of 30 gives 5 * cos(23.13) = 4.60.
    const double a = 3.0, b = 4.0, m2 = 25.0;
    d.Prepare(1);
    EXPECT_NEAR(d.DY(0, 0), 5.0 * std::cos(std::atan2(b, a) - 30.0 * M_PI / 180.0), 1e-5);
    d.Prepare(2);
    EXPECT_NEAR(d.DY(0, 0), -std::atan2(b, a) * 180.0 / M_PI, 1e-4);
    d.Prepare(3);
    EXPECT_NEAR(d.DY(0, 0), (m2 / b) / (2 * M_PI * 10.0 * 0.63662 * 0.005), 1e-2);
    EXPECT_GT(d.DY(0, 1), 1e15f); // b = 0 taken as 1e-20
    d.Prepare(4);
    EXPECT_NEAR(d.DY(0, 0), 0.63662 * 0.005 / (m2 / a), 1e-8);
    // The crystal value is not divided by the area of 2, unlike the currents.
    d.Prepare(9); // past the list: crystal frequency
    EXPECT_FLOAT_EQ(d.DY(0, 0), 77.0f);
    d.Prepare(7);
    EXPECT_FLOAT_EQ(d.DY(1, 0), 77.0f);
    EXPECT_EQ(d.s.m_nPlotType, 3);
}

TEST(ImpedanceForms, ProbeScanCurveInImpedanceMode)
{
    PlotDoc d(PSC, 1);
    d.s.m_nProbeMode = 3;
    d.X(0, 0) = 12.0f; // distance
    d.Prepare(0);
    // Both impedance parts are zero, so the curve shows the floors 0.001 and, in mode 6, 1e-6. The
    // distance is copied to block 1 without a logarithm.
    EXPECT_NEAR(d.DY(0, 0), -3.0, 1e-6);
    d.Prepare(6);
    EXPECT_NEAR(d.DY(0, 0), -6.0, 1e-6);
    EXPECT_FLOAT_EQ(d.DX(1, 0), 12.0f);
    EXPECT_EQ(d.Last(), 2);
}
