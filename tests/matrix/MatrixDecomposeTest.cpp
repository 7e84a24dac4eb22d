/*
 * Tests the LU, QR and singular value decompositions and the generalized inverse built on the
 * last. Small cases pin down exact conventions such as signs, order and shapes, while random ones
 * multiply the factors back together and compare the product with the input. SplitQR and SplitUV
 * overwrite the matrix they are called on with R or the singular values, so the random tests keep
 * the input in a separate Eigen matrix. Wide, tall, rank-deficient and empty inputs mark where
 * each routine stops or changes its result.
 */
#include <cmath>

#include "MatrixTestSupport.h"

namespace {

using namespace matrix_test;

TEST(MatrixLU, WorkedExamples)
{
    CMatrix a = Make(2, 2, {4, 3, 6, 3});
    CMatrix L, U;
    ASSERT_EQ(a.SplitLU(L, U), 1);
    // The multiplier is 6 / 4 = 1.5 and the last pivot 3 - 1.5 * 3 = -1.5. L carries the unit
    // diagonal and U the pivots, all exact in binary.
    EXPECT_TRUE(L == Make(2, 2, {1, 0, 1.5, 1}));
    EXPECT_TRUE(U == Make(2, 2, {4, 3, 0, -1.5}));

    // This matrix is invertible, but its first pivot is 0 and SplitLU exchanges no rows, so it
    // reports failure.
    CMatrix noPivot = Make(2, 2, {0, 1, 1, 0});
    EXPECT_EQ(noPivot.SplitLU(L, U), 0);
}

TEST(MatrixLU, FactorsReproduceTheMatrix)
{
    for (int n : {1, 2, 6, 25}) {
        Dense a = RandomDense(n, n, 900 + n);
        // Raises the diagonal because no rows are exchanged: a pivot near zero would give huge
        // multipliers and enlarge the rounding errors.
        a.diagonal().array() += n;
        CMatrix m = FromDense(a);
        CMatrix L, U;
        ASSERT_EQ(m.SplitLU(L, U), 1) << n;
        const Dense l = ToDense(L), u = ToDense(U);
        // The precision 0.0 asks for exact zeros outside each triangle, not for small remainders
        // of the elimination.
        EXPECT_TRUE(l.isLowerTriangular(0.0));
        EXPECT_TRUE(u.isUpperTriangular(0.0));
        EXPECT_TRUE((l.diagonal().array() == 1.0).all());
        EXPECT_LE(MaxAbs(l * u - a), Tolerance(a) * MaxAbs(a));
    }
}

TEST(MatrixLU, NonSquareIsACallerError)
{
    ExpectCallerError([] { CMatrix m(3, 2), L, U; return m.SplitLU(L, U); }, [](int r) { EXPECT_EQ(r, 0); });
}

TEST(MatrixQR, RefusesWideMatricesAndZeroColumns)
{
    CMatrix Q;
    // SplitQR needs at least as many rows as columns.
    CMatrix wide(2, 3);
    EXPECT_EQ(wide.SplitQR(Q), 0);
    // A zero column has no direction from which a reflection could be formed, so the call fails
    // instead of dividing by a zero norm.
    CMatrix zeroColumn = Make(3, 2, {0, 1, 0, 2, 0, 3});
    EXPECT_EQ(zeroColumn.SplitQR(Q), 0);
}

TEST(MatrixQR, FactorsAreOrthogonalAndTriangular)
{
    struct Case {
        int rows, cols;
    };
    for (const Case c : {Case{1, 1}, Case{2, 2}, Case{5, 3}, Case{8, 8}, Case{30, 12}, Case{4, 1}}) {
        const Dense a = RandomDense(c.rows, c.cols, 1000 + c.rows * 31 + c.cols);
        CMatrix r = FromDense(a);
        CMatrix Q;
        ASSERT_EQ(r.SplitQR(Q), 1) << c.rows << "x" << c.cols;
        const Dense q = ToDense(Q), rr = ToDense(r);
        ASSERT_EQ(q.rows(), c.rows);
        // Q is the full square factor: a 30 x 12 input gives a 30 x 30 Q, and R keeps the 30 x 12
        // shape.
        ASSERT_EQ(q.cols(), c.rows);
        const double tolerance = Tolerance(a);
        EXPECT_TRUE(rr.isUpperTriangular(0.0));
        EXPECT_LE(MaxAbs(q * rr - a), tolerance);
        EXPECT_LE(MaxAbs(q.transpose() * q - Dense::Identity(c.rows, c.rows)), tolerance);
    }
}

TEST(MatrixQR, SquareMatrixTakesOneReflectionLess)
{
    // A last reflection would make R(1, 1) positive; with n − 1 of them it keeps the sign
    // the elimination leaves.
    CMatrix a = Make(2, 2, {1, 0, 0, -1});
    CMatrix Q;
    ASSERT_EQ(a.SplitQR(Q), 1);
    // The only reflection turns the first column (1, 0) into (-1, 0) and leaves the second row
    // alone, so R(1, 1) stays -1. Multiplying back, (-1)(-1) = 1 and 1 * (-1) = -1 give the input.
    EXPECT_TRUE(a == Make(2, 2, {-1, 0, 0, -1}));
    EXPECT_TRUE(Q == Make(2, 2, {-1, 0, 0, 1}));
}

TEST(MatrixSvd, WorkedExamples)
{
    CMatrix diagonal = Make(2, 2, {1, 0, 0, 3});
    CMatrix U, V;
    ASSERT_EQ(diagonal.SplitUV(U, V, 1e-12), 1);
    // The singular values are sorted in descending order, so 3 moves from the second place to the
    // first.
    EXPECT_TRUE(diagonal == Make(2, 2, {3, 0, 0, 1}));
    // The value 3 came from row 1 and column 1, so its vectors are column 0 of U and row 0 of V.
    // Both could change sign together without changing the product, hence the absolute values.
    EXPECT_EQ(std::fabs(U.GetElement(1, 0)), 1.0);
    EXPECT_EQ(std::fabs(V.GetElement(0, 1)), 1.0);
    // V comes back already transposed: the input is U * S * V, with no further transpose.
    EXPECT_LE(MaxAbs(ToDense(U) * ToDense(diagonal) * ToDense(V) - ToDense(Make(2, 2, {1, 0, 0, 3}))), 1e-15);

    CMatrix negative = Make(1, 1, {-2});
    ASSERT_EQ(negative.SplitUV(U, V, 1e-12), 1);
    EXPECT_TRUE(negative == Make(1, 1, {2}));
    // Singular values are never negative, so the sign goes into V: 1 * 2 * (-1) = -2.
    EXPECT_TRUE(V == Make(1, 1, {-1}));
    EXPECT_TRUE(U == Make(1, 1, {1}));
}

TEST(MatrixSvd, TallMatrixLeavesTheExtraColumnsOfUZero)
{
    const Dense a = RandomDense(4, 2, 1100);
    CMatrix sigma = FromDense(a);
    CMatrix U, V;
    ASSERT_EQ(sigma.SplitUV(U, V, 1e-15), 1);
    const Dense u = ToDense(U);
    // U is 4 x 4, but only two columns carry singular vectors, so for tall input U is not
    // orthogonal. The product still holds, because rows 2 and 3 of sigma are zero.
    EXPECT_EQ(MaxAbs(u.rightCols(2)), 0.0);
    EXPECT_LE(MaxAbs(u * ToDense(sigma) * ToDense(V) - a), Tolerance(a));
}

TEST(MatrixSvd, GeneralizedInverseExamples)
{
    CMatrix column = Make(2, 1, {1, 1});
    CMatrix AP, U, V;
    ASSERT_EQ(column.GInvertUV(AP, U, V, 1e-15), 1);
    ASSERT_EQ(AP.GetNumRows(), 1);
    ASSERT_EQ(AP.GetNumColumns(), 2);
    // For a single column the inverse is the transpose divided by the squared length: (1, 1) / 2.
    EXPECT_NEAR(AP.GetElement(0, 0), 0.5, 1e-15);
    EXPECT_NEAR(AP.GetElement(0, 1), 0.5, 1e-15);

    // An exact zero singular value is skipped, a tiny one is inverted.
    CMatrix rankOne = Make(2, 2, {2, 0, 0, 0});
    ASSERT_EQ(rankOne.GInvertUV(AP, U, V, 1e-15), 1);
    EXPECT_TRUE(AP == Make(2, 2, {0.5, 0, 0, 0}));
    // The argument 1e-15 is no cutoff for the rank: 1e-300 is far below it and still becomes
    // 1e300. A nearly rank-deficient matrix can therefore give enormous elements.
    CMatrix tiny = Make(2, 2, {1, 0, 0, 1e-300});
    ASSERT_EQ(tiny.GInvertUV(AP, U, V, 1e-15), 1);
    EXPECT_EQ(AP.GetElement(0, 0), 1.0);
    EXPECT_DOUBLE_EQ(AP.GetElement(1, 1), 1e300);
}

TEST(MatrixSvd, DecompositionAgreesWithEigen)
{
    struct Case {
        int rows, cols;
    };
    for (const Case c : {Case{1, 1}, Case{1, 4}, Case{4, 1}, Case{2, 2}, Case{3, 5}, Case{5, 3}, Case{9, 9},
             Case{20, 13}, Case{13, 20}}) {
        const Dense a = RandomDense(c.rows, c.cols, 1200 + c.rows * 37 + c.cols);
        CMatrix sigma = FromDense(a);
        CMatrix U, V;
        ASSERT_EQ(sigma.SplitUV(U, V, 1e-15), 1) << c.rows << "x" << c.cols;
        const Dense s = ToDense(sigma), u = ToDense(U), v = ToDense(V);
        const double tolerance = Tolerance(a);
        EXPECT_LE(MaxAbs(u * s * v - a), tolerance) << c.rows << "x" << c.cols;
        EXPECT_LE(MaxAbs(v * v.transpose() - Dense::Identity(c.cols, c.cols)), tolerance);
        const int k = std::min(c.rows, c.cols);
        // Only the first min(rows, columns) columns of U are tested, since the rest are zero for
        // tall input. V is square, so it is tested whole.
        const Dense uk = u.leftCols(k);
        EXPECT_LE(MaxAbs(uk.transpose() * uk - Dense::Identity(k, k)), tolerance);
        // Eigen also returns the singular values in decreasing order, so the two lists can be
        // compared index by index.
        const Eigen::VectorXd expected = Eigen::JacobiSVD<Dense>(a).singularValues();
        for (int i = 0; i < k; ++i) {
            EXPECT_NEAR(s(i, i), expected(i), tolerance);
            if (i + 1 < k) {
                EXPECT_GE(s(i, i), s(i + 1, i + 1));
            }
        }
        // Works on a copy with the diagonal cleared; whatever remains must be exactly zero, so no
        // tolerance applies here.
        Dense offDiagonal = s;
        offDiagonal.diagonal().setZero();
        EXPECT_EQ(MaxAbs(offDiagonal), 0.0);
    }
}

TEST(MatrixSvd, GeneralizedInverseMeetsThePenroseConditions)
{
    struct Case {
        int rows, cols;
    };
    for (const Case c : {Case{3, 3}, Case{6, 4}, Case{4, 6}, Case{1, 3}}) {
        const Dense a = RandomDense(c.rows, c.cols, 1300 + c.rows * 41 + c.cols);
        CMatrix work = FromDense(a);
        CMatrix AP, U, V;
        ASSERT_EQ(work.GInvertUV(AP, U, V, 1e-15), 1);
        const Dense x = ToDense(AP);
        ASSERT_EQ(x.rows(), c.cols);
        // The error of an inverse grows with the condition number and with the size of its
        // elements, so the limit is scaled by both, though never below the factor 1.
        const double tolerance = Tolerance(a, Condition(a)) * std::max(1.0, MaxAbs(x));
        // These four conditions hold together for exactly one matrix, the pseudo-inverse, so no
        // reference result is needed. The first two tie x to a, the last two require both products
        // to be symmetric.
        EXPECT_LE(MaxAbs(a * x * a - a), tolerance);
        EXPECT_LE(MaxAbs(x * a * x - x), tolerance);
        EXPECT_LE(MaxAbs((a * x).transpose() - a * x), tolerance);
        EXPECT_LE(MaxAbs((x * a).transpose() - x * a), tolerance);
    }
}

TEST(MatrixSvd, SweepLimitReportsFailure)
{
    // A zero threshold never accepts a rounded superdiagonal element as negligible.
    const Dense a = RandomDense(6, 6, 1400);
    CMatrix sigma = FromDense(a);
    CMatrix U, V;
    // The iteration must give up and return 0 instead of running forever.
    EXPECT_EQ(sigma.SplitUV(U, V, 0.0), 0);
}

TEST(MatrixSvd, EmptyMatrixIsACallerError)
{
    ExpectCallerError([] { CMatrix m(0, 3), U, V; return m.SplitUV(U, V, 1e-12); },
        [](int r) { EXPECT_EQ(r, 0); });
}

} // namespace
