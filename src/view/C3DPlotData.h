#pragma once
// The numbers behind the two 3D plots, free of any drawing library: the grid of a probe image
// (columns along X, rows along Y, one value per node) and the points of an impedance z-plot
// (the spectrum as a 3D curve with its projections and drop lines).
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace plot3d {

constexpr int kMaxGridNodes = 512; // an image holds 512 by 512 values

struct SImageGridInput {
    float fXDist = 0, fYDist = 0, fIncrDist = 0; // micrometres, as the setup set holds them
    int32_t nLongMoveAxis = 0;                   // 0 = X, 1 = Y
    int32_t nPoints2 = 0, nPoints3 = 0;          // acquired lines
    const float* pfImage = nullptr;              // 512 by 512 floats, row by row; may be null
};

struct SImageGrid {
    int nx = 0, ny = 0;
    double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    std::vector<double> x, y; // nx and ny coordinates
    std::vector<double> z;    // nx * ny values, z[i * ny + j] for column i, row j
    double Z(int i, int j) const { return z[size_t(i) * size_t(ny) + size_t(j)]; }
};

// Column and row count of one direction: trunc(|dist| / incr + 0.001) in single precision,
// clamped to 512; 0 when the increment is not positive.
int GridCount(float dist, float incr);

// The extent of an image across its scan lines: the stored distance, or, where that holds
// fewer steps than lines were acquired (older files keep 0 there), the acquired lines times
// the increment, in the distance's direction (positive for 0).
float ImageDistance(float dist, float incr, int32_t acquiredLines);

// The grid of the present image. False (grid empty) when no surface can be formed: an
// increment that is not positive or fewer than two columns or rows. Lines are copied only as
// far as both the acquired count and the grid reach; nodes no line reaches stay 0.
bool ComputeImageGrid(const SImageGridInput& in, SImageGrid& grid);

using Point3 = std::array<double, 3>;

struct SZplot {
    std::vector<Point3> curve;      // one point per finite spectrum point
    std::array<double, 6> bounds{}; // xmin, xmax, ymin, ymax, zmin, zmax of the box
    std::vector<Point3> xyProj, xzProj,
        yzProj;                    // on the floor, the wall y = ymax, the wall x = xmin
    std::vector<Point3> dropLines; // two points per curve point: itself and its foot
    double markerSize = 0;
};

enum class EZplotResult { Ok, UnknownType };

// The z-plot of n impedance points (frequency f = X[i], Z' = Y[i], Z'' = Y[n + i]). Type 0
// (Nyquist): (Z', log10 f, -Z''), X and Z sharing one range; type 1 (Bode): (log10 f, phase in
// degrees, log10 |Z|). Points whose coordinates are not finite (f <= 0, |Z| = 0) are left out.
// In the Nyquist form a collapsed X or Z range v..v becomes v - d .. v + d (d = 1 at 0, else
// |0.1 v|). An unknown type leaves `out` empty.
EZplotResult ComputeZplot(int type, const float* X, const float* Y, int n, SZplot& out);

// Scale factor stretching an extent to a wanted one; 1 when the extent is zero or not finite.
double StretchFactor(double wanted, double extent);

} // namespace plot3d
