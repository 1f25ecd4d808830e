// Data-section layouts of complex and frequency-resolved data (impedance, a.c. voltammetry,
// Fourier spectra, the block tables of Fourier-transform a.c. voltammetry) and of the probe
// images, with the simulator-compatible cyclic voltammetry header.
#include "datafile/ListingWriter.h"
#include "platform/ExponentText.h"
#include "platform/NumericCast.h"
#include "technique/TechniqueId.h"
#include "view/CDataProc.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>

namespace {
constexpr double kPi = 3.1415927;
// Side of the square probe image and also its row stride in the flat array, even when fewer rows
// or columns are filled.
constexpr int kSide = 512;

// Takes the imaginary part first, as atan2 does, and keeps the quadrant: the result lies between
// -180 and 180 degrees, and 0 stands for a zero vector instead of a division error.
double Degrees(double y, double x) { return std::atan2(y, x) * 180.0 / kPi; }

} // namespace

// Builds the text of point i in line without emitting it. False means the technique has no layout
// here, and line is then left untouched, so the caller can tell the two cases apart.
bool SListingWriter::WriteSpecialPoint(long i)
{
    const int t = L.m_nTechnique;
    const long nn = n();
    const bool imp3 = L.m_fmt.b3ColumnImpedance != 0;
    if (t == TECH_IMP || t == TECH_IMPT || t == TECH_IMPE ||
        (t == TECH_PSC && L.m_nProbeMode == 3)) {
        // The real parts fill the first block of nn values and the imaginary parts the second. A
        // pair of 3 and -4 lists a modulus of 5 and a phase of -53.1 degrees.
        const float re = Y(i), im = Y(nn + i);
        line = E(X(i));
        Col(E(re));
        Col(E(im));
        if (!imp3) {
            Col(E(float(std::sqrt(double(re) * re + double(im) * im))));
            Col(F(float(Degrees(im, re)), 1));
        }
        return true;
    }
    if (t == TECH_ACV || t == TECH_SHACV) {
        line = F(X(i), 3);
        // Total, in-phase and out-of-phase currents lie in three successive blocks; the quartz
        // crystal value, when recorded, is in a fourth. The column order has to match the titles
        // that BuildColumnTitles gives for cases 9 and 10.
        Col(E(Y(i)));
        Col(E(Y(nn + i)));
        Col(E(Y(2 * nn + i)));
        if (L.m_bQcm) Col(E(Y(3 * nn + i)));
        if (L.m_bHasY2) Col(F(Y2(i), 1));
        const int mode = L.m_nAcvMode;
        if (mode >= 1 && mode <= 4) {
            const double re = Y(nn + i), im = Y(2 * nn + i);
            // S is the squared modulus, from which the modes below take their values.
            const double theta = std::atan2(im, re), S = re * re + im * im;
            const double k = double(0.63662f) * d.m_fAmplitude;
            double D = 0;
            // Projects the current vector on the direction m_fPhase, in degrees. For parts 3 and 4
            // and a phase of 90, this is 5 * cos(53.13 - 90) = 4, the out-of-phase part.
            if (mode == 1) D = std::sqrt(S) * std::cos(theta - double(d.m_fPhase) * kPi / 180);
            else if (mode == 2) D = -theta * 180 / kPi;
            else if (mode == 3) {
                // The angular frequency times k. Where it is 0, the column shows 0; a zero
                // out-of-phase part is replaced by 1e-20 so that the quotient stays defined.
                const double den = k * 2 * kPi * d.m_fFrequency;
                D = den != 0 ? (S / (im == 0 ? 1e-20 : im)) / den : 0;
            } else if (re != 0 && S != 0) {
                // Equals k * re / S. With re = 3, im = 4 and k = 0.01 the result is 0.0012; a zero
                // re or S is excluded above and leaves D at 0.
                D = k / (S / re);
            }
            // Listing a point also changes the working array: the derived value goes to index i of
            // L.m_Y, in the block of the total current. The total's column must therefore be
            // written before this, and the bound test keeps the store inside the vector.
            if (i >= 0 && size_t(i) < L.m_Y.size()) L.m_Y[size_t(i)] = float(D);
            Col(E(float(D)));
        }
        return true;
    }
    return false;
}

void SListingWriter::WriteFourierTable()
{
    const long nn = n();
    // The components and phase are listed for at most 32768 coefficients, and not when just
    // magnitudes were asked for. The same flag governs titles and rows, which keeps the columns
    // aligned.
    const bool full = !L.m_bFtMagnitudeOnly && nn <= 32768;
    line = "FT Components";
    Col("FT Coefficients");
    if (full) {
        Col("Real");
        Col("Imaginary");
        Col("Phase");
    }
    Emit();
    Emit();
    // Thins the rows; the interval must be at least 1 or the loop would not advance.
    const long step = L.m_fmt.nPointInterval;
    for (long i = 0; i < nn; i += step) {
        line = F(X(i), 3);
        Col(E(Y(i)));
        if (full) {
            Col(E(Y(nn + i)));
            Col(E(Y(2 * nn + i)));
            // The phase has the opposite sign to the one in the impedance rows: parts 1 and 1 give
            // -45.0.
            Col(F(float(-Degrees(Y(2 * nn + i), Y(nn + i))), 1));
        }
        Emit();
    }
}

// Lists the fitted curve in the same columns as the measured impedance points, so the two can be
// compared line by line.
void SListingWriter::WriteImpedanceFit()
{
    const long nn = n();
    Emit("Fitting data: ");
    for (long i = 0; i < nn; i += L.m_fmt.nPointInterval) {
        // The fit follows the measured blocks: with nn = 50, its abscissas start at X(100), the
        // real parts at Y(100) and the imaginary parts at Y(150).
        const float re = Y(2 * nn + i), im = Y(3 * nn + i);
        line = E(X(2 * nn + i));
        Col(E(re));
        Col(E(im));
        if (!L.m_fmt.b3ColumnImpedance) {
            Col(E(float(std::sqrt(double(re) * re + double(im) * im))));
            Col(F(float(Degrees(im, re)), 1));
        }
        Emit();
    }
}

void SListingWriter::WriteFtacvTables()
{
    const long nn = n();
    // In this data m_fRunTime serves as the number of points in one period and m_fTotalPoints as
    // the length used for the transform, which is capped at the points present.
    const long Q = vnk::TruncWithin2e9(d.m_fRunTime);
    const long R = std::min<long>(vnk::TruncWithin2e9(d.m_fTotalPoints), nn);
    if (Q <= 0) return; // no period: no block tables
    const bool twoSegments = d.m_fSegments == 2;
    // Amplitudes take the reverse scan's sign; the mean current of the d.c. table keeps its own.
    auto table = [&](const char* heading, long blockLength, double divisor,
                     const std::function<double(long from)>& value, bool amplitude = true) {
        Emit();
        Emit();
        Emit(heading);
        Emit();
        // Tested after the heading is out, so an unusable block length still leaves the heading
        // with an empty table. It also means that value is not called for a length of 0.
        if (blockLength <= 0 || divisor == 0) return;
        const long P = nn / blockLength;
        for (long u = 0; u < P; ++u) {
            double sx = 0;
            for (long k = 0; k < blockLength; ++k) sx += X(u * blockLength + k);
            double v = value(u * blockLength);
            // The second half of the blocks belongs to the return scan. With P = 10, rows 6 to 9
            // are negated while row 5, at the turning point, keeps its sign.
            if (amplitude && twoSegments && u > P / 2) v = -v;
            line = F(float(sx / divisor), 3);
            Col(E(float(v)));
            Emit();
        }
    };
    const double perSine = d.m_fRunTime;
    // Mean absolute deviation in two steps: first the block's mean, then the average distance from
    // it. The values 1 and 3 have mean 2 and give 1.
    table("Absolute ACV data: E/V, i/A", Q, perSine, [&](long from) {
        double m = 0;
        for (long k = 0; k < Q; ++k) m += Y(from + k);
        m /= double(Q);
        double s = 0;
        for (long k = 0; k < Q; ++k) s += std::fabs(Y(from + k) - m);
        return s / double(Q);
    });
    table(
        "DC Voltammetry data: E/V, i/A", Q, perSine,
        [&](long from) {
            double s = 0;
            for (long k = 0; k < Q; ++k) s += Y(from + k);
            return s / perSine;
        },
        false);
    // The detrending averages a whole period at each end, so fewer points than one period end the
    // listing after the first two tables.
    if (R < Q || R <= 0) return;
    // Detrending of the first R values of the copy.
    double b0 = 0, b1 = 0;
    // Averaging over full periods cancels the sine, so b0 and b1 measure the slow drift of the
    // baseline at the start and the end.
    for (long k = 0; k < Q; ++k) {
        b0 += Y(k);
        b1 += Y(R - Q + k);
    }
    b0 /= double(Q);
    b1 /= double(Q);
    // A straight line from b0 is subtracted in place. With b0 = 2, b1 = 12 and R = 10 the slope is
    // 1, so value 4 loses 2 + 4 = 6. L.m_Y stays detrended afterwards.
    const double slope = (b1 - b0) / double(R);
    for (long k = 0; k < R && size_t(k) < L.m_Y.size(); ++k)
        L.m_Y[size_t(k)] = float(L.m_Y[size_t(k)] - b0 - double(k) * slope);

    static const char* const kHeadings[] = {
        "First harmonic ACV data: E/V, i/A", "Second harmonic ACV data: E/V, i/A",
        "Third harmonic ACV data: E/V, i/A", "Fourth harmonic ACV data: E/V, i/A",
        "Fifth harmonic ACV data: E/V, i/A", "Sixth harmonic ACV data: E/V, i/A"};
    auto proc = std::make_unique<CDataProc>(int(std::max<long>(R, 16)));
    if (!proc->IsValid()) return;
    std::vector<float> filtered(static_cast<size_t>(R));
    for (int h = 1; h <= 6; ++h) {
        // Loaded afresh for every harmonic, because the filter works in this buffer and would
        // otherwise be fed the previous harmonic's output.
        std::copy_n(L.m_Y.begin(), size_t(R), proc->m_pfY);
        // R / Q whole periods fit in the data, so harmonic h has h times that many cycles. With R
        // = 4096 and Q = 64 the third harmonic is at 192.
        const bool ok = proc->FftBandPass(int(R), int((R / Q) * h)) == DP_OK;
        std::copy_n(proc->m_pfY, size_t(R), filtered.begin());
        // One period of the harmonic, rounded down: 64 points give blocks of 21 for the third, so
        // higher harmonics have more rows. A failed filter passes 0 below and leaves the heading
        // alone.
        const long len = Q / h;
        table(kHeadings[h - 1], ok ? len : 0, double(len), [&](long from) {
            double m = 0;
            for (long k = 0; k < len; ++k) m += At(filtered, from + k);
            m /= double(len);
            double s = 0;
            for (long k = 0; k < len; ++k) s += std::fabs(At(filtered, from + k) - m);
            return s / double(len);
        });
    }
}

// The simulator's layout is matched line by line. Resistance, capacitance and temperature are
// constant text, not taken from the data.
void SListingWriter::WriteDigiSimHeader()
{
    char buf[96];
    Emit("source program: DIGISIM WINDOWS");
    Emit("program version: 3.05");
    Emit("file type: CV");
    Emit();
    Emit("experimental parameters:");
    std::snprintf(buf, sizeof buf, "Estart (V): %.3f", double(d.m_fInitE));
    Emit(buf);
    // The vertices can be told just from a scan direction of exactly 0 or 1; for another value
    // both lines are left out. A negative scan switches at the low limit and ends at the high one.
    if (d.m_fInitPN == 0 || d.m_fInitPN == 1) {
        const bool negative = d.m_fInitPN == 0;
        std::snprintf(buf, sizeof buf, "Eswitch (V): %.3f",
                      double(negative ? d.m_fLowE : d.m_fHighE));
        Emit(buf);
        std::snprintf(buf, sizeof buf, "Eend (V): %.3f", double(negative ? d.m_fHighE : d.m_fLowE));
        Emit(buf);
    }
    std::snprintf(buf, sizeof buf, "v (V/s): %.3e", double(d.m_fScanRate));
    Emit(vnk::ThreeDigitExponent(buf));
    Emit("temperature (K): 298.2");
    Emit("Ru (Ohms): 0");
    Emit("Cdl (F): 0");
    // Two segments make a cycle, and the whole-number division drops an odd one: 5 segments are
    // written as 2 cycles.
    Emit("cycles: " + std::to_string(vnk::TruncWithin2e9(d.m_fSegments) / 2));
    Emit();
    Emit("experimental CV curve:");
    Emit("number of E(V), I(A) couples: " + std::to_string(n()));
}

void SListingWriter::WriteImages()
{
    const double incr = d.m_fIncrDist;
    // Whole steps along each axis; 0.001 makes up for rounding before the truncation, and a zero
    // increment gives 0 steps instead of a division by zero.
    const long nx =
        incr != 0 ? vnk::TruncWithin2e9(std::fabs(double(d.m_fXDist)) / incr + 0.001) : 0;
    const long ny =
        incr != 0 ? vnk::TruncWithin2e9(std::fabs(double(d.m_fYDist)) / incr + 0.001) : 0;
    long rows, cols;
    // One dimension comes from a stored point count and the other from the travelled distance; the
    // long direction decides which is which.
    if (L.m_nLongDirection == 0) {
        rows = L.m_nPoints3;
        cols = nx;
    } else {
        rows = ny;
        cols = L.m_nPoints2;
    }
    // Limiting both to the image side keeps r * 512 + c inside its own row and below 262144.
    rows = std::clamp<long>(rows, 0, kSide);
    cols = std::clamp<long>(cols, 0, kSide);
    const long step = L.m_fmt.nPointInterval;
    auto at = [&](const std::vector<float>& img, long r, long c) { return At(img, r * kSide + c); };
    auto pos = [&](long k) { return F(float(double(k) * incr), 4); };
    const int mode = L.m_nProbeMode;

    if (InFile() && L.m_fmt.bExcel3DFormat) {
        // Lays the image out as a sheet: r runs across the top and c downwards. A tab follows a
        // value just when another column comes, so with 5 rows and a step of 2 the columns 0 and 2
        // get one and column 4 does not.
        auto matrix = [&](const std::vector<float>& img) {
            std::string head = "\t";
            for (long r = 0; r < rows; r += step) head += pos(r) + (r + step < rows ? "\t" : "");
            Emit(head);
            for (long c = 0; c < cols; c += step) {
                std::string row = pos(c) + "\t";
                for (long r = 0; r < rows; r += step)
                    row += E(at(img, r, c)) + (r + step < rows ? "\t" : "");
                Emit(row);
            }
        };
        matrix(L.m_Image);
        if (L.m_bSecondChannel) {
            Emit();
            Emit("Channel 2:");
            Emit();
            matrix(L.m_Image2);
        }
        // The sheet replaces the point list, so neither the title line nor the text header below
        // is written with it.
        return;
    }
    // Fixed text placed ahead of the normal point list, which still follows.
    if (InFile() && L.m_fmt.bNanoscopeHeader) {
        // clang-format off
        static const char* const kNanoscope[] = {
            "Data_File", "z_average[0] =  0", "z_average[1] =  0", "z_average[2] =  0",
            "z_average[3] =  0", "number_of_samples =     200", "scan_size =", "z_scale =",
            "z_angstroms/d-a =       1.0000000E+000", "z_angstroms/volt =      3.500000E+001",
            "xy_angstroms/volt =     7.500000E+001", "setpoint = 1.000000E+000",
            "bias_voltage = 1.500000E+000", "time =  Thu Jan 28 10:05:00 1992",
            "label = Cr Image", "z_nanoamps/lsb =        0.000000E+000",
            "z_angstroms/logI =      1.000000E+000", "current-image = 0", "log_input =     0",
            " "};
        // clang-format on
        for (const char* s : kNanoscope) Emit(s);
    }
    auto titles = [&](std::initializer_list<const char*> list) {
        bool first = true;
        for (const char* s : list) {
            if (!first) Sep();
            line += s;
            first = false;
        }
        Emit();
    };
    if (mode >= 0 && mode <= 2) {
        if (L.m_bSecondChannel) titles({"X (um)", "Y (um)", "Z1", "Z2"});
        else titles({"X (um)", "Y (um)", "Z"});
    } else if (mode == 3) {
        if (L.m_fmt.b3ColumnImpedance) titles({"X/um", "Y/um", "Z'/ohm", "Z\"/ohm"});
        else titles({"X/um", "Y/um", "Z'/ohm", "Z\"/ohm", "Z/ohm", "Phase/deg"});
    }
    // The column index is the inner loop, so X changes fastest and each image row is written as
    // one run of lines.
    for (long r = 0; r < rows; r += step)
        for (long c = 0; c < cols; c += step) {
            line = pos(c);
            Col(pos(r));
            Sep();
            if (mode >= 0 && mode <= 2) {
                line += E(at(L.m_Image, r, c));
                if (L.m_bSecondChannel) Col(E(at(L.m_Image2, r, c)));
            } else if (mode == 3) {
                // In mode 3 the two images hold the real and imaginary parts of one impedance, not
                // two channels.
                const float re = at(L.m_Image, r, c), im = at(L.m_Image2, r, c);
                line += E(re);
                Col(E(im));
                if (!L.m_fmt.b3ColumnImpedance) {
                    Col(E(float(std::sqrt(double(re) * re + double(im) * im))));
                    Col(F(float(Degrees(im, re)), 1));
                }
            }
            Emit();
        }
}
