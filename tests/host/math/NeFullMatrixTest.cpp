/*
 * Checks the arithmetic and the refusals of the vector and matrix classes on tables small enough
 * to work out by hand. TestMatrix opens the matrix's protected element access, so a test can fill
 * a matrix from a list, run an operation and compare the whole content as a list again. The tests
 * share no state; each builds its own matrices.
 */
#include <gtest/gtest.h>

#include <vector>

#include "host/math/NeFullMatrix.h"

using namespace host;

namespace {

// Fills and reads a full matrix through its protected element access.
class TestMatrix : public NeFullMatrix {
public:
    TestMatrix(int rows, int cols, const std::vector<double>& values) : NeFullMatrix(rows, cols)
    {
        // The list is row-major: in a 2x3 matrix, element (1, 2) takes index 1 * 3 + 2 = 5. It
        // must hold at least rows * cols values, since the index is not checked.
        for (int i = 0; i < rows; ++i)
            for (int j = 0; j < cols; ++j)
                *Element(i, j) = values[static_cast<std::size_t>(i * cols + j)];
    }

    std::vector<double> Values()
    {
        std::vector<double> values;
        for (int i = 0; i < GetRowNum(); ++i)
            for (int j = 0; j < GetColNum(); ++j)
                values.push_back(*Element(i, j));
        return values;
    }

    bool Holds(int row, int col) { return Element(row, col) != nullptr; }
    NeVector Segment(int row, int firstCol) const { return RowSegment(row, firstCol); }
};

TEST(NeVector, SizesAndElements)
{
    NeVector v(3);
    EXPECT_EQ(v.Size(), 3);
    v[2] = 4.0;
    v.Resize(5);
    EXPECT_EQ(v[2], 4.0);
    EXPECT_EQ(v[4], 0.0);
    v.Resize(-1);
    EXPECT_TRUE(v.IsEmpty());
    EXPECT_TRUE(NeVector(-3).IsEmpty());
}

TEST(NeFullMatrix, ConstructionAndElementAccess)
{
    TestMatrix m(2, 3, {1, 2, 3, 4, 5, 6});
    EXPECT_EQ(m.GetRowNum(), 2);
    EXPECT_EQ(m.GetColNum(), 3);
    EXPECT_TRUE(m.Holds(1, 2));
    EXPECT_FALSE(m.Holds(2, 0));
    EXPECT_FALSE(m.Holds(0, -1));
    const NeVector tail = m.Segment(1, 1);
    ASSERT_EQ(tail.Size(), 2);
    EXPECT_EQ(tail[0], 5.0);
    EXPECT_TRUE(m.Segment(3, 0).IsEmpty());
    m.Clear();
    EXPECT_EQ(m.GetRowNum(), 0);
    EXPECT_FALSE(m.Holds(0, 0));
    // A negative row count is reported back as it was given, not turned into 0.
    EXPECT_EQ(NeFullMatrix(-2, 3).GetRowNum(), -2);
}

TEST(NeFullMatrix, ProductsAndTranspose)
{
    TestMatrix a(2, 3, {1, 2, 3, 4, 5, 6});
    TestMatrix b(3, 1, {1, 0, -1});
    TestMatrix c(1, 1, {9});
    ASSERT_TRUE(NeFullMatrix::Mul(a, b, c));
    // Row one gives 1*1 + 2*0 + 3*(-1) = -2 and row two 4 - 6 = -2. The result also had to grow
    // from 1x1 to 2x1.
    EXPECT_EQ(c.Values(), (std::vector<double>{-2, -2}));
    // Three columns cannot meet two rows; the refused product leaves the previous result in place.
    EXPECT_FALSE(NeFullMatrix::Mul(a, a, c));
    EXPECT_EQ(c.Values(), (std::vector<double>{-2, -2}));

    TestMatrix square(2, 2, {1, 1, 0, 1});
    // The target is also both factors, so the product may not overwrite elements it still has to
    // read.
    ASSERT_TRUE(NeFullMatrix::Mul(square, square, square));
    EXPECT_EQ(square.Values(), (std::vector<double>{1, 2, 0, 1}));

    NeVector x(3);
    x[0] = 1;
    x[2] = 1;
    const NeVector y = a * x;
    ASSERT_EQ(y.Size(), 2);
    // Row {4, 5, 6} times {1, 0, 1} is 10; x[1] relies on a new vector being zero.
    EXPECT_EQ(y[1], 10.0);
    EXPECT_TRUE((a * NeVector(2)).IsEmpty());

    a.Transpose();
    EXPECT_EQ(a.GetRowNum(), 3);
    EXPECT_EQ(a.Values(), (std::vector<double>{1, 4, 2, 5, 3, 6}));
}

TEST(NeFullMatrix, InverseWithPartialPivoting)
{
    // The zero in the top left corner cannot serve as pivot, so this inverse needs a row exchange.
    TestMatrix m(3, 3, {0, 2, 1, 1, 0, 0, 3, 0, 1});
    ASSERT_TRUE(m.Inverse());
    TestMatrix original(3, 3, {0, 2, 1, 1, 0, 0, 3, 0, 1});
    TestMatrix product(1, 1, {0});
    ASSERT_TRUE(NeFullMatrix::Mul(original, m, product));
    const std::vector<double> identity{1, 0, 0, 0, 1, 0, 0, 0, 1};
    const std::vector<double> values = product.Values();
    for (std::size_t i = 0; i < identity.size(); ++i)
        EXPECT_NEAR(values[i], identity[i], 1e-15);
}

TEST(NeFullMatrix, InverseRefusesSingularAndNonSquareMatrices)
{
    // 1 + 1e-17 rounds to exactly 1 in a double, so the third matrix has two equal rows.
    for (TestMatrix m : {TestMatrix(2, 2, {1, 2, 2, 4}), TestMatrix(2, 2, {0, 0, 0, 0}),
             TestMatrix(2, 2, {1, 1, 1, 1 + 1e-17}), TestMatrix(2, 3, {1, 2, 3, 4, 5, 6})}) {
        const std::vector<double> before = m.Values();
        EXPECT_FALSE(m.Inverse());
        EXPECT_EQ(m.Values(), before);
    }
}

} // namespace
