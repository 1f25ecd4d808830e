// The dense routines of the simulator on the 10 x 10 layout.
#include "sim/SimMatrix.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vnk::sim;

TEST(SimMatrix, InverseKeepsItsInputAndInvertsDiagonalAndFullMatrices)
{
    // Element (i, j) lies at 10 * i + j with both counted from 1, so d[11] is the first diagonal
    // element and row 0 and column 0 stay unused.
    double d[100] = {}, di[100] = {};
    d[11] = 2;
    d[22] = 4;
    InvertMatrix(2, d, di);
    EXPECT_EQ(di[11], 0.5);
    EXPECT_EQ(di[22], 0.25);
    EXPECT_EQ(di[12], 0.0);
    EXPECT_EQ(d[11], 2.0);

    double m[100], keep[100], inv[100] = {}, prod[100] = {};
    // The whole array is filled, so the exact comparison below also catches a write to m outside
    // the 3 x 3 part.
    for (int k = 0; k < 100; ++k) m[k] = keep[k] = 0.5 * k - 7; // outside 1..3 too
    const double a[3][3] = {{4, -2, 1}, {3, 6, -4}, {2, 1, 8}};
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) m[10 * i + j] = keep[10 * i + j] = a[i - 1][j - 1];
    InvertMatrix(3, m, inv);
    for (int k = 0; k < 100; ++k) EXPECT_EQ(m[k], keep[k]) << k;
    MultiplyMatrices(3, m, inv, prod);
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) EXPECT_NEAR(prod[10 * i + j], i == j ? 1.0 : 0.0, 1e-12);
}

TEST(SimMatrix, SingularMatrixGivesLargeValuesNotAFailure)
{
    double m[100] = {}, inv[100] = {};
    m[11] = m[12] = m[21] = m[22] = 1;
    InvertMatrix(2, m, inv);
    double big = 0;
    // std::max keeps big when the entry is a NaN, so only a real large or infinite value can pass
    // the check.
    for (int k : {11, 12, 21, 22}) big = std::max(big, std::fabs(inv[k]));
    EXPECT_GT(big, 1e30);
}

TEST(SimMatrix, LinearSolvePivotsPastAZeroLeadingElement)
{
    // x = (1, -2, 3) solves these rows; the first has no x1 term.
    double m[100] = {};
    // Elimination without a row exchange would divide by the 0 at (1, 1).
    const double a[3][3] = {{0, 2, 1}, {1, 1, 1}, {2, 1, -1}};
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) m[10 * i + j] = a[i - 1][j - 1];
    // b[0] is unused. SolveLinear overwrites b[1] to b[3] with the solution.
    double b[10] = {0, -1, 2, -3};
    SolveLinear(3, m, b);
    EXPECT_NEAR(b[1], 1.0, 1e-12);
    EXPECT_NEAR(b[2], -2.0, 1e-12);
    EXPECT_NEAR(b[3], 3.0, 1e-12);
}
