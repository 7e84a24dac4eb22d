/*
 * Tests the eigenvalue routines along three paths: reduction to tridiagonal form followed by
 * SymTriEigenv, the two Jacobi variants, and reduction to Hessenberg form followed by HBergEigenv.
 * The first two serve symmetric matrices and also give eigenvectors, while the third gives real
 * and imaginary parts for general ones. In the two-step paths the reduction must run first,
 * because its output is the input of the second step. The order of the eigenvalues differs between
 * routines, so the random tests sort or match them before comparing with Eigen.
 */
#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

#include "MatrixTestSupport.h"

namespace {

using namespace matrix_test;

// Columns of `vectors` are eigenvectors of `a` for `values`; the columns are orthonormal.
void ExpectEigenpairs(const Dense& a, const std::vector<double>& values, const Dense& vectors, double tolerance)
{
    const int n = static_cast<int>(a.rows());
    // Checks value i against column i in the order the routine gave them; this has to use the
    // unsorted values, or the pairing would be lost.
    for (int i = 0; i < n; ++i)
        EXPECT_LE(MaxAbs(a * vectors.col(i) - values[static_cast<std::size_t>(i)] * vectors.col(i)), tolerance)
            << "pair " << i;
    EXPECT_LE(MaxAbs(vectors.transpose() * vectors - Dense::Identity(n, n)), tolerance);
    // Eigen returns the eigenvalues in increasing order, ours may come in another, so a sorted
    // copy is compared.
    std::vector<double> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    const Eigen::VectorXd expected = Eigen::SelfAdjointEigenSolver<Dense>(a).eigenvalues();
    for (int i = 0; i < n; ++i)
        EXPECT_NEAR(sorted[static_cast<std::size_t>(i)], expected(i), tolerance);
}

TEST(MatrixSymTri, OrderingPassMovesTheEndOfEachRunForward)
{
    struct Case {
        std::vector<double> diagonal;
        std::vector<double> ordered;
        std::vector<int> columnOf; // original column of Q found in each position
    };
    // The pass does not sort completely: in {2, 3, 1} the 1 moves ahead of the 3 but not of the 2,
    // giving {2, 1, 3}. Callers must not count on ascending values.
    for (const Case& c : {Case{{2, 3, 1}, {2, 1, 3}, {0, 2, 1}}, Case{{3, 2, 1}, {1, 2, 3}, {2, 1, 0}},
             Case{{1, 2, 3}, {1, 2, 3}, {0, 1, 2}}}) {
        std::vector<double> b = c.diagonal;
        // With zero off-diagonal elements the diagonal already holds the eigenvalues. That is why
        // the iteration limit 0 below still succeeds and only the reordering is seen.
        std::vector<double> sub(3, 0.0);
        CMatrix Q;
        Q.MakeUnitMatrix(3);
        CMatrix self;
        ASSERT_EQ(self.SymTriEigenv(b.data(), sub.data(), Q, 0, 1e-12), 1);
        EXPECT_EQ(b, c.ordered);
        // Q started as the identity, so the row holding the 1 tells which original column now
        // stands here. For {2, 3, 1}, column 1 has its 1 in row 2.
        for (int col = 0; col < 3; ++col)
            EXPECT_EQ(Q.GetElement(c.columnOf[static_cast<std::size_t>(col)], col), 1.0);
    }
}

TEST(MatrixSymTri, TwoByTwoExample)
{
    const CMatrix a = Make(2, 2, {2, 1, 1, 2});
    CMatrix Q, T;
    double b[2], c[2];
    ASSERT_EQ(a.MakeSymTri(Q, T, b, c), 1);
    EXPECT_TRUE(a == Make(2, 2, {2, 1, 1, 2}));
    CMatrix self;
    // Q goes in as the transformation from MakeSymTri and comes out holding the eigenvectors of a.
    // Starting from the identity would give those of T instead.
    ASSERT_EQ(self.SymTriEigenv(b, c, Q, 30, 1e-15), 1);
    EXPECT_NEAR(b[0], 1.0, 1e-15);
    EXPECT_NEAR(b[1], 3.0, 1e-15);
    const double r = 1.0 / std::sqrt(2.0);
    // An eigenvector is fixed only up to its sign, so the test compares sizes and the relation
    // between the elements: (1, -1) / sqrt(2) for the value 1 and (1, 1) / sqrt(2) for 3.
    EXPECT_NEAR(std::fabs(Q.GetElement(0, 0)), r, 1e-15);
    EXPECT_NEAR(Q.GetElement(0, 0), -Q.GetElement(1, 0), 1e-15);
    EXPECT_NEAR(Q.GetElement(0, 1), Q.GetElement(1, 1), 1e-15);
}

TEST(MatrixSymTri, TridiagonalFormIsSimilar)
{
    for (int n : {1, 2, 3, 7, 24}) {
        const Dense a = RandomSymmetric(n, 1500 + n);
        const CMatrix m = FromDense(a);
        CMatrix Q, T;
        std::vector<double> b(static_cast<std::size_t>(n)), c(static_cast<std::size_t>(n));
        ASSERT_EQ(m.MakeSymTri(Q, T, b.data(), c.data()), 1);
        const Dense q = ToDense(Q), t = ToDense(T);
        const double tolerance = Tolerance(a);
        EXPECT_LE(MaxAbs(q * t * q.transpose() - a), tolerance) << n;
        EXPECT_LE(MaxAbs(q.transpose() * q - Dense::Identity(n, n)), tolerance);
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(t(i, i), b[static_cast<std::size_t>(i)]);
            for (int j = 0; j < n; ++j) {
                if (std::abs(i - j) > 1) {
                    EXPECT_EQ(t(i, j), 0.0);
                }
            }
        }
        // The off-diagonal array has n entries for n - 1 elements; the spare last one must be 0.
        EXPECT_EQ(c[static_cast<std::size_t>(n - 1)], 0.0);

        CMatrix self;
        // This call replaces the diagonal in b with the eigenvalues, so the comparison of b with T
        // has to come first.
        ASSERT_EQ(self.SymTriEigenv(b.data(), c.data(), Q, 60, 1e-15), 1);
        ExpectEigenpairs(a, b, ToDense(Q), tolerance);
    }
}

TEST(MatrixSymTri, IterationLimitReportsFailure)
{
    const CMatrix a = Make(2, 2, {2, 1, 1, 2});
    CMatrix Q, T;
    double b[2], c[2];
    ASSERT_EQ(a.MakeSymTri(Q, T, b, c), 1);
    CMatrix self;
    // Here the off-diagonal element is not zero, so at least one iteration is needed and the limit
    // 0 fails. A negative limit fails in the same way.
    EXPECT_EQ(self.SymTriEigenv(b, c, Q, 0, 1e-15), 0);
    EXPECT_EQ(self.SymTriEigenv(b, c, Q, -5, 1e-15), 0);
}

TEST(MatrixJacobi, LimitAndDiagonalInput)
{
    CMatrix notDiagonal = Make(2, 2, {2, 1, 1, 2});
    CMatrix V;
    double values[2] = {-1, -1};
    // Failing at the limit 0 leaves the matrix as it was, but V has already been set to the
    // identity.
    EXPECT_EQ(notDiagonal.JacobiEigenv(values, V, 0, 1e-12), 0);
    EXPECT_TRUE(notDiagonal == Make(2, 2, {2, 1, 1, 2}));
    EXPECT_TRUE(V == Make(2, 2, {1, 0, 0, 1}));

    CMatrix diagonal = Make(2, 2, {5, 0, 0, -3});
    // Nothing needs rotating, so even the limit 0 succeeds, and the values keep their diagonal
    // order 5, -3.
    ASSERT_EQ(diagonal.JacobiEigenv(values, V, 0, 1e-12), 1);
    EXPECT_EQ(values[0], 5.0);
    EXPECT_EQ(values[1], -3.0);
}

TEST(MatrixJacobi, ThresholdVariantOnTwoByTwo)
{
    CMatrix a = Make(2, 2, {2, 1, 1, 2});
    CMatrix V;
    double values[2];
    ASSERT_EQ(a.JacobiEigenv2(values, V, 1e-12), 1);
    // The values come out as 3, 1, while the tridiagonal path gives 1, 3 for the same matrix.
    EXPECT_NEAR(values[0], 3.0, 1e-15);
    EXPECT_NEAR(values[1], 1.0, 1e-15);
    EXPECT_EQ(a.GetElement(1, 0), 0.0);
}

TEST(MatrixJacobi, BothVariantsSolveRandomSymmetricMatrices)
{
    for (int n : {1, 2, 3, 8, 20}) {
        const Dense a = RandomSymmetric(n, 1600 + n);
        std::vector<double> values(static_cast<std::size_t>(n));
        CMatrix V;
        CMatrix classical = FromDense(a);
        // The limit grows with n * n because there are n(n - 1) / 2 elements to remove and later
        // rotations disturb earlier zeros. For n = 20 that is 190 elements and a limit of 40000.
        ASSERT_EQ(classical.JacobiEigenv(values.data(), V, 100 * n * n, 1e-14), 1) << n;
        ExpectEigenpairs(a, values, ToDense(V), Tolerance(a));

        CMatrix threshold = FromDense(a);
        ASSERT_EQ(threshold.JacobiEigenv2(values.data(), V, 1e-14), 1) << n;
        ExpectEigenpairs(a, values, ToDense(V), Tolerance(a));
    }
}

TEST(MatrixJacobi, ThresholdVariantEndsOnHugeOrNonFiniteInput)
{
    // Squaring 1e300 overflows to infinity, so a sum of squares is not finite here. Only the
    // ending and the return value are tested, not the eigenvalues.
    CMatrix huge = Make(2, 2, {1e300, 1e300, 1e300, -1e300});
    CMatrix V;
    double values[2];
    EXPECT_EQ(huge.JacobiEigenv2(values, V, 1e-12), 1);
    // No comparison can show a NaN to be below the threshold, so the routine has to end in another
    // way and return 0.
    CMatrix withNan = Make(2, 2, {1, NAN, NAN, 1});
    EXPECT_EQ(withNan.JacobiEigenv2(values, V, 1e-12), 0);
}

TEST(MatrixJacobi, NonPositiveThresholdIsACallerError)
{
    const auto refused = [](int r) { EXPECT_EQ(r, 0); };
    ExpectCallerError([] { CMatrix a(2, 2), V; double v[2]; return a.JacobiEigenv2(v, V, 0.0); }, refused);
    ExpectCallerError([] { CMatrix a(2, 2), V; double v[2]; return a.JacobiEigenv(v, V, 10, -1.0); }, refused);
    // The threshold is valid here; the call is refused because the matrix is not square.
    ExpectCallerError([] { CMatrix a(2, 3), V; double v[3]; return a.JacobiEigenv(v, V, 10, 1e-9); }, refused);
}

TEST(MatrixHessenberg, TwoByTwoExamples)
{
    struct Case {
        CMatrix a;
        std::vector<double> re, im;
    };
    // A 2 x 2 matrix is already in Hessenberg form, so no reduction is needed. The first has the
    // characteristic polynomial x * x + 1 and the roots -i and i, negative part first; the second
    // is triangular with 2 and 3 on its diagonal.
    for (Case& c : std::vector<Case>{{Make(2, 2, {0, -1, 1, 0}), {0, 0}, {-1, 1}},
             {Make(2, 2, {2, 1, 0, 3}), {2, 3}, {0, 0}}}) {
        std::vector<double> re(2), im(2);
        ASSERT_EQ(c.a.HBergEigenv(re.data(), im.data(), 30, 1e-15), 1);
        EXPECT_EQ(re, c.re);
        EXPECT_EQ(im, c.im);
    }
}

TEST(MatrixHessenberg, ReductionLeavesHessenbergMatricesAlone)
{
    // The elements below the first subdiagonal, (2, 0), (3, 0) and (3, 1), are already zero, so
    // there is nothing to exchange or eliminate.
    const CMatrix hessenberg = Make(4, 4, {1, 2, 3, 4, 5, 6, 7, 8, 0, 9, 1, 2, 0, 0, 0, 3});
    CMatrix m = hessenberg;
    m.MakeHberg();
    EXPECT_TRUE(m == hessenberg);
}

// Our eigenvalues and Eigen's, matched as multisets.
void ExpectSameSpectrum(const std::vector<std::complex<double>>& ours, Eigen::VectorXcd expected, double tolerance)
{
    ASSERT_EQ(static_cast<Eigen::Index>(ours.size()), expected.size());
    // Marks the values already taken, so that a double eigenvalue needs two partners. Sorting both
    // lists instead would be fragile, because rounding could order nearly equal real parts
    // differently.
    std::vector<bool> used(ours.size(), false);
    for (const std::complex<double>& value : ours) {
        Eigen::Index best = -1;
        for (Eigen::Index j = 0; j < expected.size(); ++j)
            if (!used[static_cast<std::size_t>(j)]
                && (best < 0 || std::abs(expected(j) - value) < std::abs(expected(best) - value)))
                best = j;
        ASSERT_GE(best, 0);
        EXPECT_LE(std::abs(expected(best) - value), tolerance) << value;
        used[static_cast<std::size_t>(best)] = true;
    }
}

TEST(MatrixHessenberg, EigenvaluesAgreeWithEigen)
{
    for (int n : {1, 2, 3, 6, 15, 40}) {
        const Dense a = RandomDense(n, n, 1700 + n);
        CMatrix m = FromDense(a);
        m.MakeHberg();
        const Dense h = ToDense(m);
        // The elements below the first subdiagonal must be exact zeros, not small remainders.
        for (int i = 0; i < n; ++i)
            for (int j = 0; j + 1 < i; ++j) {
                EXPECT_EQ(h(i, j), 0.0);
            }
        std::vector<double> re(static_cast<std::size_t>(n)), im(static_cast<std::size_t>(n));
        ASSERT_EQ(m.HBergEigenv(re.data(), im.data(), 60, 1e-15), 1) << n;
        std::vector<std::complex<double>> ours;
        for (std::size_t i = 0; i < re.size(); ++i)
            ours.emplace_back(re[i], im[i]);
        // Complex eigenvalues of a real matrix come in conjugate pairs, and the two must be
        // neighbours with the negative part first. The bounds assertion comes before the read of
        // the next element.
        for (std::size_t i = 0; i < ours.size(); ++i)
            if (im[i] != 0.0) {
                ASSERT_LT(i + 1, ours.size());
                EXPECT_EQ(ours[i + 1], std::conj(ours[i])) << "pair at " << i;
                EXPECT_LT(im[i], 0.0) << "positive part belongs to the lower row";
                // Steps over the partner, whose positive imaginary part would otherwise fail the
                // sign check.
                ++i;
            }
        // The limit is wider than for symmetric matrices, because eigenvalues of general matrices
        // can react much more strongly to rounding.
        ExpectSameSpectrum(ours, Eigen::EigenSolver<Eigen::MatrixXd>(a).eigenvalues(), 1e3 * Tolerance(a));
    }
}

TEST(MatrixHessenberg, IterationLimitReportsFailure)
{
    CMatrix m = FromDense(RandomDense(5, 5, 1800));
    m.MakeHberg();
    std::vector<double> re(5, -7.0), im(5, -7.0);
    EXPECT_EQ(m.HBergEigenv(re.data(), im.data(), 0, 1e-15), 0);
}

TEST(MatrixHessenberg, MissingOutputIsACallerError)
{
    ExpectCallerError([] { CMatrix m(2, 2); double re[2]; return m.HBergEigenv(re, nullptr, 10, 1e-12); },
        [](int r) { EXPECT_EQ(r, 0); });
}

} // namespace
