/*
 * Tests matrix inversion by several methods, real and complex, together with determinants and
 * rank. Tables of small matrices fix the exact results and the return value 0 for input a method
 * cannot handle. The parameterized tests then run over several orders and compare random matrices
 * with the identity, with Eigen or with another method. The inversions and DetCholesky overwrite
 * the matrix they are called on, so the tests keep the input separately, and the tolerances for
 * inverses grow with the condition number.
 */
#include <algorithm>
#include <cmath>
#include <complex>
#include <functional>
#include <string>

#include "MatrixTestSupport.h"

namespace {

using namespace matrix_test;

// One row of the example table. Storing the method as a callable lets a single loop run all three
// inversion routines.
struct InversionExample {
    std::string name;
    CMatrix input;
    std::function<int(CMatrix&)> invert;
    int result;
    CMatrix expected; // checked only when result is 1
};

TEST(MatrixInverse, WorkedExamples)
{
    const auto gaussJordan = [](CMatrix& m) { return m.InvertGaussJordan(); };
    const auto ssgj = [](CMatrix& m) { return m.InvertSsgj(); };
    const auto trench = [](CMatrix& m) { return m.InvertTrench(); };
    // For the first case the determinant is 1 * 4 - 2 * 3 = -2, which gives {4, -2, -3, 1} / -2.
    // The positive definite one has the determinant 8 and gives {3, -2, -2, 4} / 8. {0, 1, 1, 0}
    // is its own inverse, yet the other two methods refuse it because its leading element is zero.
    const InversionExample examples[] = {
        {"gauss-jordan 2x2", Make(2, 2, {1, 2, 3, 4}), gaussJordan, 1, Make(2, 2, {-2, 1, 1.5, -0.5})},
        {"gauss-jordan zero row", Make(2, 2, {1, 2, 0, 0}), gaussJordan, 0, {}},
        {"gauss-jordan 1x1", Make(1, 1, {4}), gaussJordan, 1, Make(1, 1, {0.25})},
        {"gauss-jordan 0x0", CMatrix(0, 0), gaussJordan, 1, CMatrix(0, 0)},
        {"ssgj spd", Make(2, 2, {4, 2, 2, 3}), ssgj, 1, Make(2, 2, {0.375, -0.25, -0.25, 0.5})},
        {"ssgj zero leading", Make(2, 2, {0, 1, 1, 0}), ssgj, 0, {}},
        {"trench symmetric", Make(2, 2, {2, 1, 1, 2}), trench, 1,
            Make(2, 2, {2.0 / 3, -1.0 / 3, -1.0 / 3, 2.0 / 3})},
        {"trench singular", Make(2, 2, {1, 1, 1, 1}), trench, 0, {}},
        {"trench zero t0", Make(2, 2, {0, 1, 1, 0}), trench, 0, {}},
    };
    for (const InversionExample& example : examples) {
        // The routine works in place, so it gets a copy of the constant example.
        CMatrix m = example.input;
        EXPECT_EQ(example.invert(m), example.result) << example.name;
        if (example.result == 1) {
            EXPECT_TRUE(m == example.expected) << example.name << "\n" << ToDense(m);
        }
    }
}

TEST(MatrixInverse, DeterminantAndRankExamples)
{
    EXPECT_EQ(Make(2, 2, {1, 2, 3, 4}).DetGauss(), -2.0);
    // The zero row makes the matrix singular, and the result must be exactly 0; the two remaining
    // rows are independent, hence the rank 2 below.
    EXPECT_EQ(Make(3, 3, {1, 2, 3, 0, 0, 0, 4, 5, 6}).DetGauss(), 0.0);
    EXPECT_EQ(Make(1, 1, {-7}).DetGauss(), -7.0);
    // The determinant of a matrix without elements is the empty product, 1.
    EXPECT_EQ(CMatrix(0, 0).DetGauss(), 1.0);
    EXPECT_EQ(Make(3, 3, {1, 2, 3, 0, 0, 0, 4, 5, 6}).RankGauss(), 2);
    EXPECT_EQ(Make(3, 2, {1, 2, 3, 4, 5, 7}).RankGauss(), 2);
    EXPECT_EQ(Make(2, 3, {1, 2, 3, 1, 2, 3}).RankGauss(), 1);
    EXPECT_EQ(CMatrix(3, 4).RankGauss(), 0);
    for (int n : {1, 2, 5, 12}) {
        CMatrix identity;
        identity.MakeUnitMatrix(n);
        // RankGauss gets its own copy, so it does not depend on what DetGauss leaves in the first
        // matrix.
        CMatrix copy = identity;
        EXPECT_EQ(identity.DetGauss(), 1.0) << n;
        EXPECT_EQ(copy.RankGauss(), n) << n;
    }
}

TEST(MatrixInverse, CholeskyExamples)
{
    CMatrix m = Make(2, 2, {4, 2, 2, 3});
    double det = -1.0;
    // The factor L replaces the matrix: 2 = sqrt(4), 1 = 2 / 2, sqrt(2) = sqrt(3 - 1 * 1), with a
    // zero above the diagonal. The determinant is the squared product of the diagonal, (2 *
    // sqrt(2))^2 = 8.
    ASSERT_EQ(m.DetCholesky(&det), 1);
    EXPECT_EQ(det, 8.0);
    EXPECT_TRUE(m == Make(2, 2, {2, 0, 1, std::sqrt(2.0)}));

    // The first matrix fails at once on its zero pivot. The second passes the first step and fails
    // at 1 - 2 * 2 = -3. In both cases det must keep its old value -1.
    for (const CMatrix& notDefinite : {Make(2, 2, {0, 1, 1, 0}), Make(2, 2, {1, 2, 2, 1})}) {
        CMatrix copy = notDefinite;
        det = -1.0;
        EXPECT_EQ(copy.DetCholesky(&det), 0);
        EXPECT_EQ(det, -1.0);
    }
}

TEST(MatrixInverse, ComplexInverseOfImaginaryUnit)
{
    // The real part is entirely zero, so a pivot can be found only by looking at both parts. The
    // inverse of i is -i, which leaves the real part zero and negates the imaginary one.
    CMatrix real(3, 3);
    CMatrix imag;
    imag.MakeUnitMatrix(3);
    ASSERT_EQ(real.InvertGaussJordan(imag), 1);
    EXPECT_TRUE(real == CMatrix(3, 3));
    EXPECT_TRUE(imag == Make(3, 3, {-1, 0, 0, 0, -1, 0, 0, 0, -1}));

    CMatrix zeroReal(2, 2), zeroImag(2, 2);
    EXPECT_EQ(zeroReal.InvertGaussJordan(zeroImag), 0);
}

TEST(MatrixInverse, FirstMaximumWinsThePivotSearch)
{
    // Ties everywhere: the first maximum in row-then-column order is pivot (0, 0), so no
    // swap flips the sign; any other choice would give +1.
    EXPECT_EQ(Make(2, 2, {1, 1, 1, -1}).DetGauss(), -2.0);
    EXPECT_EQ(Make(2, 2, {-1, 1, 1, 1}).DetGauss(), -2.0);
    CMatrix m = Make(2, 2, {1, 1, 1, -1});
    ASSERT_EQ(m.InvertGaussJordan(), 1);
    // This matrix multiplied by itself gives twice the identity, so its inverse is half of itself.
    EXPECT_TRUE(m == Make(2, 2, {0.5, 0.5, 0.5, -0.5}));
}

// The parameter is the order of the matrix; the list of orders stands where the suite is
// instantiated.
class RandomInversion : public ::testing::TestWithParam<int> {};

TEST_P(RandomInversion, GaussJordanTimesInputIsIdentity)
{
    const int n = GetParam();
    const Dense a = RandomDense(n, n, 100 + n);
    CMatrix m = FromDense(a);
    ASSERT_EQ(m.InvertGaussJordan(), 1);
    const Dense identity = Dense::Identity(n, n);
    const double tolerance = Tolerance(a, Condition(a));
    EXPECT_LE(MaxAbs(a * ToDense(m) - identity), tolerance);
    // The limit is scaled by the largest element of the inverse, since this compares inverses
    // directly and not a product close to the identity.
    EXPECT_LE(MaxAbs(ToDense(m) - a.inverse()), tolerance * MaxAbs(a.inverse()));
}

TEST_P(RandomInversion, ComplexGaussJordanTimesInputIsIdentity)
{
    const int n = GetParam();
    const Dense re = RandomDense(n, n, 200 + n), im = RandomDense(n, n, 300 + n);
    CMatrix real = FromDense(re), imag = FromDense(im);
    ASSERT_EQ(real.InvertGaussJordan(imag), 1);
    const Eigen::MatrixXcd a = re.cast<std::complex<double>>() + std::complex<double>(0, 1) * im;
    const Eigen::MatrixXcd inverse = ToDense(real).cast<std::complex<double>>()
        + std::complex<double>(0, 1) * ToDense(imag);
    // The condition number is the largest singular value divided by the smallest. Eigen sorts them
    // in decreasing order, so these are the entries 0 and n - 1.
    const Eigen::JacobiSVD<Eigen::MatrixXcd> svd(a);
    const double condition = svd.singularValues()(0) / svd.singularValues()(n - 1);
    EXPECT_LE((a * inverse - Eigen::MatrixXcd::Identity(n, n)).cwiseAbs().maxCoeff(), Tolerance(re, condition));
}

TEST_P(RandomInversion, SymmetricPositiveDefiniteInverse)
{
    const int n = GetParam();
    const Dense a = RandomSpd(n, 400 + n);
    CMatrix m = FromDense(a);
    ASSERT_EQ(m.InvertSsgj(), 1);
    EXPECT_LE(MaxAbs(a * ToDense(m) - Dense::Identity(n, n)), Tolerance(a, Condition(a)));
}

TEST_P(RandomInversion, ToeplitzInverseMatchesGaussJordan)
{
    const int n = std::max(GetParam(), 2); // Trench needs order 2 or more
    // A general (not symmetric) Toeplitz matrix with a dominant diagonal.
    const Dense first = RandomDense(2, n, 500 + n);
    Dense a(n, n);
    // Row 0 of first supplies the diagonal and everything above it, row 1 the part below: a(0, 2)
    // is first(0, 2) and a(2, 0) is first(1, 2). The value depends only on j - i, as a Toeplitz
    // matrix requires.
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            a(i, j) = i <= j ? first(0, j - i) : first(1, i - j);
    // Adding one constant along the whole diagonal keeps the matrix Toeplitz.
    a.diagonal().array() += 3.0;
    CMatrix trench = FromDense(a);
    CMatrix gaussJordan = FromDense(a);
    ASSERT_EQ(trench.InvertTrench(), 1);
    ASSERT_EQ(gaussJordan.InvertGaussJordan(), 1);
    const double tolerance = Tolerance(a, Condition(a));
    EXPECT_LE(MaxAbs(a * ToDense(trench) - Dense::Identity(n, n)), tolerance);
    EXPECT_LE(MaxAbs(ToDense(trench) - ToDense(gaussJordan)), tolerance);
}

TEST_P(RandomInversion, DeterminantsAgreeWithEigen)
{
    const int n = GetParam();
    const Dense a = RandomDense(n, n, 600 + n);
    const double expected = a.determinant();
    // The limit is relative to the expected value, because determinants vary widely in size with
    // the order.
    EXPECT_NEAR(FromDense(a).DetGauss(), expected, std::fabs(expected) * Tolerance(a, Condition(a)));

    const Dense spd = RandomSpd(n, 700 + n);
    CMatrix m = FromDense(spd);
    double det = 0.0;
    ASSERT_EQ(m.DetCholesky(&det), 1);
    EXPECT_NEAR(det, spd.determinant(), spd.determinant() * Tolerance(spd, Condition(spd)));
    const Dense l = ToDense(m);
    EXPECT_TRUE(l.isLowerTriangular(0.0));
    EXPECT_LE(MaxAbs(l * l.transpose() - spd), Tolerance(spd) * MaxAbs(spd));
}

// Runs every test of the fixture once for each of these orders.
INSTANTIATE_TEST_SUITE_P(Orders, RandomInversion, ::testing::Values(1, 2, 3, 5, 10, 33, 66));

TEST(MatrixInverse, RankOfExactlyDependentRows)
{
    // Rows that are power-of-two multiples of each other stay exact multiples through the
    // elimination, so the exact zero test sees the dependence.
    struct Case {
        int rows, cols;
        int rank;
    };
    for (const Case c : {Case{6, 6, 3}, Case{8, 5, 2}, Case{4, 9, 4}, Case{7, 7, 1}}) {
        const Dense basis = RandomDense(c.rank, c.cols, 800 + c.rows * 10 + c.cols);
        Dense a(c.rows, c.cols);
        // Row i repeats basis row i % rank, scaled by 1/2, 1 or 2 in turn. With 6 rows and rank 3,
        // rows 0 to 2 are halved and rows 3 to 5 are the basis itself.
        for (int i = 0; i < c.rows; ++i)
            a.row(i) = basis.row(i % c.rank) * std::ldexp(1.0, (i / c.rank) % 3 - 1);
        EXPECT_EQ(FromDense(a).RankGauss(), c.rank) << c.rows << "x" << c.cols;
        // Confirms with Eigen that the matrix really has the intended rank, so a mistake in
        // building it would show here.
        EXPECT_EQ(Eigen::FullPivLU<Dense>(a).rank(), c.rank);
        if (c.rows == c.cols) {
            EXPECT_EQ(FromDense(a).DetGauss(), 0.0);
        }
    }
}

TEST(MatrixInverse, SquareRoutinesRefuseOtherShapes)
{
    const auto refused = [](int r) { EXPECT_EQ(r, 0); };
    ExpectCallerError([] { CMatrix m(2, 3); return m.InvertGaussJordan(); }, refused);
    ExpectCallerError([] { CMatrix m(2, 3); return m.InvertSsgj(); }, refused);
    // The 1 x 1 matrix holds 2 and has an inverse, but InvertTrench does not accept an order below
    // 2.
    ExpectCallerError([] { CMatrix m(1, 1); m.SetElement(0, 0, 2.0); return m.InvertTrench(); }, refused);
    ExpectCallerError([] { CMatrix m(2, 2), imag(3, 3); return m.InvertGaussJordan(imag); }, refused);
    ExpectCallerError([] { CMatrix m(2, 3); double det = 0; return m.DetCholesky(&det); }, refused);
    ExpectCallerError([] { CMatrix m(2, 2); return m.DetCholesky(nullptr); }, refused);
    // The result is NaN and not 0, because 0 is a proper determinant of a singular matrix.
    ExpectCallerError([] { CMatrix m(2, 3); return m.DetGauss(); },
        [](double d) { EXPECT_TRUE(std::isnan(d)); });
}

} // namespace
