#pragma once
// Shared helpers of the matrix tests: conversions to Eigen, random and structured
// matrices, tolerances scaled by condition and size, and the check for caller errors.
#include <gtest/gtest.h>

#include <Eigen/Dense>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <random>
#include <vector>

#include "matrix/Matrix.h"

namespace matrix_test {

using CurveStandardSpace::CMatrix;
using Dense = Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>;

#ifdef NDEBUG
inline constexpr bool kDebugBuild = false;
#else
inline constexpr bool kDebugBuild = true;
#endif

// A caller error stops a debug build; a release build returns the failure result that
// `check` inspects.
template <class Call, class Check>
void ExpectCallerError(Call call, Check check)
{
    if constexpr (kDebugBuild) {
        EXPECT_DEATH(call(), "matrix precondition violated");
    } else {
        check(call());
    }
}

inline CMatrix Make(int rows, int cols, std::initializer_list<double> values)
{
    std::vector<double> data(values);
    return CMatrix(rows, cols, data.data());
}

inline Dense ToDense(const CMatrix& m)
{
    Dense d(m.GetNumRows(), m.GetNumColumns());
    for (int i = 0; i < m.GetNumRows(); ++i)
        for (int j = 0; j < m.GetNumColumns(); ++j)
            d(i, j) = m.GetElement(i, j);
    return d;
}

inline CMatrix FromDense(const Dense& d)
{
    CMatrix m(static_cast<int>(d.rows()), static_cast<int>(d.cols()));
    for (int i = 0; i < d.rows(); ++i)
        for (int j = 0; j < d.cols(); ++j)
            m.SetElement(i, j, d(i, j));
    return m;
}

inline Dense RandomDense(int rows, int cols, unsigned seed)
{
    std::mt19937 engine(seed);
    std::uniform_real_distribution<double> uniform(-1.0, 1.0);
    Dense d(rows, cols);
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j)
            d(i, j) = uniform(engine);
    return d;
}

inline Dense RandomSymmetric(int n, unsigned seed)
{
    const Dense r = RandomDense(n, n, seed);
    return (r + r.transpose()) * 0.5;
}

inline Dense RandomSpd(int n, unsigned seed)
{
    const Dense r = RandomDense(n, n, seed);
    return r * r.transpose() + Dense::Identity(n, n) * n;
}

inline double Condition(const Dense& a)
{
    const Eigen::JacobiSVD<Dense> svd(a);
    const auto& s = svd.singularValues();
    return s(0) / s(s.size() - 1);
}

// Backward-error scale of a dense O(n³) routine: a few units of rounding per operation
// along a row, amplified by the condition number.
inline double Tolerance(const Dense& a, double condition = 1.0)
{
    const double n = static_cast<double>(std::max(a.rows(), a.cols()));
    return 64.0 * n * std::numeric_limits<double>::epsilon() * condition;
}

inline double MaxAbs(const Dense& d)
{
    return d.size() == 0 ? 0.0 : d.cwiseAbs().maxCoeff();
}

} // namespace matrix_test
