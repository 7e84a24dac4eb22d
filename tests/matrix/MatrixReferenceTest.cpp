// The tuned routines against literal, element-by-element transcriptions of their
// algorithms: results must agree bit for bit, ties in the pivot searches included.
#include <cmath>
#include <vector>

#include "MatrixTestSupport.h"

namespace {

using namespace matrix_test;

// A square matrix as one row-major vector, so (1, 2) of a 3 by 3 matrix is a[5]. The accessor
// checks no bounds. Keeping the values in a vector lets the tests compare whole matrices with a
// single ==.
struct Plain {
    int n;
    std::vector<double> a;
    double& operator()(int i, int j) { return a[static_cast<std::size_t>(i * n + j)]; }
};

Plain ToPlain(const CMatrix& m)
{
    // The column count stands for both dimensions and n * n values are copied, so the argument
    // must be square.
    const int n = m.GetNumColumns();
    return {n, std::vector<double>(m.GetData(), m.GetData() + n * n)};
}

// Inverts a in place with full pivoting. Returns 1 on success, or 0 when no nonzero pivot is left,
// and then a stays half eliminated.
int ReferenceGaussJordan(Plain& a)
{
    const int n = a.n;
    std::vector<int> rows(static_cast<std::size_t>(n)), cols(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) {
        // Starting at zero with a strict comparison keeps the first of equal magnitudes in row
        // order: of 2 and -2 in one row, the left one becomes the pivot. The tuned routine has to
        // break ties the same way to match.
        double d = 0.0;
        for (int i = k; i < n; ++i)
            for (int j = k; j < n; ++j)
                if (std::fabs(a(i, j)) > d) {
                    d = std::fabs(a(i, j));
                    rows[static_cast<std::size_t>(k)] = i;
                    cols[static_cast<std::size_t>(k)] = j;
                }
        if (d == 0.0)
            return 0;
        const int pr = rows[static_cast<std::size_t>(k)], pc = cols[static_cast<std::size_t>(k)];
        if (pr != k)
            for (int j = 0; j < n; ++j)
                std::swap(a(k, j), a(pr, j));
        if (pc != k)
            for (int i = 0; i < n; ++i)
                std::swap(a(i, k), a(i, pc));
        // The order matters: the reciprocal scales row k, the scaled row then updates the other
        // rows, and column k is overwritten last because that update still reads its old values.
        a(k, k) = 1.0 / a(k, k);
        for (int j = 0; j < n; ++j)
            if (j != k)
                a(k, j) = a(k, j) * a(k, k);
        for (int i = 0; i < n; ++i)
            if (i != k)
                for (int j = 0; j < n; ++j)
                    if (j != k)
                        a(i, j) = a(i, j) - a(i, k) * a(k, j);
        for (int i = 0; i < n; ++i)
            if (i != k)
                a(i, k) = -a(i, k) * a(k, k);
    }
    // Swaps are undone last to first with the roles exchanged: a column swap of the input is a row
    // swap of its inverse. For {4, 7, 2, 6} the first pivot is 7 in column 1, so rows 0 and 1 of
    // the result are swapped at the end.
    for (int k = n - 1; k >= 0; --k) {
        const int pr = rows[static_cast<std::size_t>(k)], pc = cols[static_cast<std::size_t>(k)];
        if (pc != k)
            for (int j = 0; j < n; ++j)
                std::swap(a(k, j), a(pc, j));
        if (pr != k)
            for (int i = 0; i < n; ++i)
                std::swap(a(i, k), a(i, pr));
    }
    return 1;
}

// Expects a symmetric a, since the pivot search reads just the lower triangle. The eigenvectors
// end up in the columns of v; values is written on convergence alone.
int ReferenceJacobi(Plain& a, Plain& v, std::vector<double>& values, int maxIt, double eps)
{
    const int n = a.n;
    v = {n, std::vector<double>(static_cast<std::size_t>(n * n), 0.0)};
    for (int i = 0; i < n; ++i)
        v(i, i) = 1.0;
    // Convergence is tested before the limit, so maxIt = 3 allows three rotations and still
    // succeeds if the third one was enough.
    int count = 1;
    for (;;) {
        double fm = 0.0;
        int p = 0, q = 0;
        for (int i = 1; i < n; ++i)
            for (int j = 0; j < i; ++j)
                if (std::fabs(a(i, j)) > fm) {
                    fm = std::fabs(a(i, j));
                    p = i;
                    q = j;
                }
        if (fm < eps) {
            for (int i = 0; i < n; ++i)
                values[static_cast<std::size_t>(i)] = a(i, i);
            return 1;
        }
        if (count > maxIt)
            return 0;
        ++count;
        // Here |a(p, q)| >= eps, so with a positive eps the root below is not zero. For diagonal
        // 2, 2 and off-diagonal 1: x = -1, y = 0, omega = -1, and the diagonal becomes 1 and 3.
        const double x = -a(p, q);
        const double y = (a(q, q) - a(p, p)) * 0.5;
        double omega = x / std::sqrt(x * x + y * y);
        if (y < 0.0)
            omega = -omega;
        const double sn = omega / std::sqrt(2.0 * (1.0 + std::sqrt(1.0 - omega * omega)));
        const double cn = std::sqrt(1.0 - sn * sn);
        const double t = a(p, p);
        a(p, p) = t * cn * cn + a(q, q) * sn * sn + a(p, q) * omega;
        a(q, q) = t * sn * sn + a(q, q) * cn * cn - a(p, q) * omega;
        a(p, q) = 0.0;
        a(q, p) = 0.0;
        for (int j = 0; j < n; ++j)
            if (j != p && j != q) {
                const double pj = a(p, j);
                a(p, j) = pj * cn + a(q, j) * sn;
                a(q, j) = -pj * sn + a(q, j) * cn;
                const double jp = a(j, p);
                a(j, p) = jp * cn + a(j, q) * sn;
                a(j, q) = -jp * sn + a(j, q) * cn;
            }
        for (int j = 0; j < n; ++j) {
            const double jp = v(j, p);
            v(j, p) = jp * cn + v(j, q) * sn;
            v(j, q) = -jp * sn + v(j, q) * cn;
        }
    }
}

// Random matrices, and small-integer ones in which equal magnitudes abound.
std::vector<Dense> Inputs(int n, bool symmetric)
{
    std::vector<Dense> inputs{symmetric ? RandomSymmetric(n, 2000 + n) : RandomDense(n, n, 2000 + n)};
    // Doubling values from -1 to 1 and rounding leaves integers from -2 to 2.
    Dense ties = (RandomDense(n, n, 3000 + n) * 2.0).array().round();
    if (symmetric)
        ties = ties.triangularView<Eigen::Lower>().toDenseMatrix() + ties.triangularView<Eigen::StrictlyLower>().transpose().toDenseMatrix();
    ties.diagonal().array() += 2.0;
    inputs.push_back(ties);
    return inputs;
}

TEST(MatrixReference, GaussJordanMatchesTheLiteralAlgorithm)
{
    for (int n : {1, 2, 3, 7, 16, 41})
        for (const Dense& input : Inputs(n, false)) {
            CMatrix ours = FromDense(input);
            Plain reference = ToPlain(ours);
            const int expected = ReferenceGaussJordan(reference);
            ASSERT_EQ(ours.InvertGaussJordan(), expected) << n;
            if (expected == 1) {
                // Exact comparison without a tolerance; a failed inversion is compared by its
                // return value alone.
                EXPECT_EQ(ToPlain(ours).a, reference.a) << n;
            }
        }
}

TEST(MatrixReference, JacobiMatchesTheLiteralAlgorithm)
{
    for (int n : {2, 3, 6, 15})
        for (const Dense& input : Inputs(n, true))
            for (int maxIt : {3, 1000}) {
                CMatrix ours = FromDense(input);
                Plain a = ToPlain(ours), v{0, {}};
                // Both start as zeros, so when three rotations do not suffice the tuned routine
                // must also leave the eigenvalues unwritten, while a and v must match even then.
                std::vector<double> expected(static_cast<std::size_t>(n), 0.0), values(expected);
                const int result = ReferenceJacobi(a, v, expected, maxIt, 1e-12);
                CMatrix V;
                ASSERT_EQ(ours.JacobiEigenv(values.data(), V, maxIt, 1e-12), result) << n;
                EXPECT_EQ(ToPlain(ours).a, a.a) << n;
                EXPECT_EQ(ToPlain(V).a, v.a) << n;
                EXPECT_EQ(values, expected) << n;
            }
}

} // namespace
