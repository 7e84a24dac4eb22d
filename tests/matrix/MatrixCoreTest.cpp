/*
 * Checks the basic behaviour of CMatrix: sizing, element access, comparison, assignment,
 * arithmetic, products and transposition. Most expected results are small integers worked by hand
 * and compared exactly, since such sums and products are not rounded in double. The random
 * products are compared with Eigen within a tolerance instead. Failure shows in two ways that the
 * tests keep apart: some calls return 0, others are caller errors, where ExpectCallerError
 * receives the call and a check of its result.
 */
#include <climits>
#include <cmath>
#include <limits>

#include "MatrixTestSupport.h"

namespace {

using namespace matrix_test;

TEST(MatrixCore, ConstructorsGiveTheirSizesAndElements)
{
    // The default matrix is 1 x 1 with a zero element, not an empty one.
    const CMatrix unit;
    EXPECT_EQ(unit.GetNumRows(), 1);
    EXPECT_EQ(unit.GetNumColumns(), 1);
    EXPECT_EQ(unit.GetElement(0, 0), 0.0);

    const double values[] = {1, 2, 3, 4, 5, 6};
    const CMatrix rect(2, 3, values);
    EXPECT_EQ(rect.GetElement(0, 2), 3.0);
    EXPECT_EQ(rect.GetElement(1, 0), 4.0);
    EXPECT_EQ(rect.GetData()[5], 6.0);

    // Order 2 takes only the first four of the six values, row by row, so element (1, 1) is
    // values[1 * 2 + 1] = 4.
    const CMatrix square(2, values);
    EXPECT_EQ(square.GetNumRows(), 2);
    EXPECT_EQ(square.GetElement(1, 1), 4.0);
    EXPECT_TRUE(CMatrix(3) == CMatrix(3, 3));

    const CMatrix copy(rect);
    EXPECT_TRUE(copy == rect);
    // Equal contents in different buffers: a write to one matrix must not show in the other.
    EXPECT_NE(copy.GetData(), rect.GetData());
}

TEST(MatrixCore, InitZeroesAndAcceptsEmptySizes)
{
    CMatrix m = Make(2, 2, {1, 2, 3, 4});
    // The matrix already holds four nonzero values and now needs six elements, so the zeros
    // checked below must come from Init itself.
    ASSERT_EQ(m.Init(3, 2), 1);
    EXPECT_EQ(m.GetNumRows(), 3);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(m.GetData()[i], 0.0);

    // A zero count is a valid size, and Init succeeds. With no rows there is no element (0, 0), so
    // the write is refused although there are five columns.
    ASSERT_EQ(m.Init(0, 5), 1);
    EXPECT_EQ(m.GetNumRows(), 0);
    EXPECT_EQ(m.GetNumColumns(), 5);
    EXPECT_EQ(m.SetElement(0, 0, 1.0), 0);
}

TEST(MatrixCore, InitRefusesImpossibleSizesAndKeepsTheCounts)
{
    struct Case {
        int rows, cols;
    };
    // -2 x -3 has the positive product 6, so testing the product alone would let it through.
    // 100000 x 100000 is 10^10 elements, beyond INT_MAX. 65536 x 8192 is 2^29 elements, which fits
    // an int, but at 8 bytes each it takes 2^32 bytes.
    for (const Case c : {Case{-1, 3}, Case{3, -1}, Case{-2, -3}, Case{-1, 0}, Case{100000, 100000},
             Case{INT_MAX, INT_MAX}, Case{INT_MIN, 2}, Case{65536, 8192}}) {
        CMatrix m;
        EXPECT_EQ(m.Init(c.rows, c.cols), 0) << c.rows << " x " << c.cols;
        // The refused counts stay readable, so counts alone do not show that a matrix is usable;
        // the null data pointer does.
        EXPECT_EQ(m.GetNumRows(), c.rows);
        EXPECT_EQ(m.GetNumColumns(), c.cols);
        EXPECT_EQ(m.GetData(), nullptr);
        EXPECT_EQ(m.SetElement(0, 0, 1.0), 0);
    }
    CMatrix m;
    EXPECT_EQ(m.MakeUnitMatrix(-1), 0);
    EXPECT_EQ(m.MakeUnitMatrix(100000), 0);
    // The object that has just refused two sizes must work again once it gets a valid one.
    ASSERT_EQ(m.MakeUnitMatrix(2), 1);
    EXPECT_TRUE(m == Make(2, 2, {1, 0, 0, 1}));
}

TEST(MatrixCore, UnusableMatrixGivesEmptyResultsAndNeverEquals)
{
    CMatrix broken;
    broken.Init(-1, 3);
    // Without data a matrix is unequal even to itself, much as NaN is, so operator== cannot be
    // used to recognise this state.
    EXPECT_EQ(broken == broken, 0);
    EXPECT_EQ(broken != CMatrix(), 1);

    CMatrix copy(broken);
    EXPECT_EQ(copy.GetNumRows(), -1);
    EXPECT_EQ(copy.GetData(), nullptr);
    // Starts from a usable matrix, so the assignment has to give up existing data and not just
    // copy the counts.
    CMatrix assigned = Make(1, 1, {5});
    assigned = broken;
    EXPECT_EQ(assigned.GetData(), nullptr);
    EXPECT_EQ(assigned.GetNumColumns(), 3);

    // The result has 0 rows, not the swapped counts 3 x -1.
    ExpectCallerError([&] { return broken.Transpose(); },
        [](const CMatrix& r) { EXPECT_EQ(r.GetNumRows(), 0); });
    ExpectCallerError([&] { return broken.InvertGaussJordan(); }, [](int r) { EXPECT_EQ(r, 0); });
}

TEST(MatrixCore, SetElementTestsEveryIndex)
{
    struct Case {
        int row, col;
        int stored;
    };
    // In a 2 x 2 matrix the index (0, 2) gives the offset 0 * 2 + 2 = 2, which lies inside the
    // buffer and belongs to (1, 0). Row and column must therefore be tested one by one, not
    // through the offset.
    for (const Case c : {Case{0, 0, 1}, Case{1, 1, 1}, Case{2, 0, 0}, Case{0, 2, 0}, Case{-1, 0, 0},
             Case{0, -1, 0}}) {
        CMatrix m(2, 2);
        EXPECT_EQ(m.SetElement(c.row, c.col, 7.0), c.stored) << c.row << "," << c.col;
        // The sum over the whole buffer also shows a write that landed in the wrong place: it must
        // be 7 after a stored value and 0 after a refused one.
        double total = 0.0;
        for (int i = 0; i < 4; ++i)
            total += m.GetData()[i];
        EXPECT_EQ(total, c.stored ? 7.0 : 0.0);
    }
}

TEST(MatrixCore, GetElementOutsideTheMatrixIsACallerError)
{
    const CMatrix m(2, 2);
    // NaN compares unequal to everything, itself included, so the result has to be tested with
    // isnan.
    ExpectCallerError([&] { return m.GetElement(2, 0); }, [](double v) { EXPECT_TRUE(std::isnan(v)); });
    ExpectCallerError([&] { return m.GetElement(0, -1); }, [](double v) { EXPECT_TRUE(std::isnan(v)); });
}

TEST(MatrixCore, SetDataZeroesThenCopies)
{
    CMatrix m(2, 2);
    const double values[] = {1, 2, 3, 4};
    // SetData is given no count, so the array must hold at least rows * columns values, here four.
    m.SetData(values);
    EXPECT_TRUE(m == Make(2, 2, {1, 2, 3, 4}));
}

TEST(MatrixCore, ComparisonIsExact)
{
    EXPECT_EQ(CMatrix(2, 3) == CMatrix(3, 2), 0);
    EXPECT_EQ(CMatrix(2, 3) != CMatrix(3, 2), 1);
    EXPECT_EQ(Make(1, 2, {1, 2}) == Make(1, 2, {1, 2}), 1);
    // nextafter gives the closest double above 2, so even a difference in the last bit makes the
    // matrices unequal.
    EXPECT_EQ(Make(1, 2, {1, 2}) == Make(1, 2, {1, std::nextafter(2.0, 3.0)}), 0);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const CMatrix withNan = Make(1, 2, {1, nan});
    EXPECT_EQ(withNan == Make(1, 2, {1, nan}), 0);
    EXPECT_EQ(withNan != withNan, 1);
    // Two empty matrices of the same size are equal, because no element differs; a matrix whose
    // Init failed is not.
    EXPECT_EQ(CMatrix(0, 3) == CMatrix(0, 3), 1);
}

TEST(MatrixCore, AssignmentRedimensionsAndSelfAssignmentKeepsTheMatrix)
{
    CMatrix target;
    const CMatrix source = Make(3, 4, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    target = source;
    EXPECT_EQ(target.GetNumRows(), 3);
    EXPECT_EQ(target.GetNumColumns(), 4);
    EXPECT_TRUE(target == source);

    // Source and target are the same object here. An assignment that cleared or released the
    // target before copying would lose the elements.
    CMatrix& alias = target;
    target = alias;
    EXPECT_TRUE(target == source);
}

TEST(MatrixCore, Arithmetic)
{
    const CMatrix a = Make(2, 3, {1, 2, 3, 4, 5, 6});
    const CMatrix b = Make(2, 3, {6, 5, 4, 3, 2, 1});
    EXPECT_TRUE(a + b == Make(2, 3, {7, 7, 7, 7, 7, 7}));
    EXPECT_TRUE(a - b == Make(2, 3, {-5, -3, -1, 1, 3, 5}));
    EXPECT_TRUE(a * 0.5 == Make(2, 3, {0.5, 1, 1.5, 2, 2.5, 3}));
    // The first element is 1 * 6 + 2 * 5 + 3 * 4 = 28, the one below it 4 * 6 + 5 * 5 + 6 * 4 =
    // 73.
    EXPECT_TRUE(a * b.Transpose() == Make(2, 2, {28, 10, 73, 28}));
    // The inner size is 0, so each element is a sum of no terms: a valid 2 x 3 result full of
    // zeros.
    EXPECT_TRUE(CMatrix(2, 0) * CMatrix(0, 3) == CMatrix(2, 3));
}

TEST(MatrixCore, ArithmeticOnMismatchedSizesIsACallerError)
{
    const CMatrix a(2, 3);
    const CMatrix b(3, 2);
    // A refused operation gives 0 x 0, which callers can tell from the 1 x 1 default matrix.
    const auto empty = [](const CMatrix& r) {
        EXPECT_EQ(r.GetNumRows(), 0);
        EXPECT_EQ(r.GetNumColumns(), 0);
    };
    ExpectCallerError([&] { return a + b; }, empty);
    ExpectCallerError([&] { return a - b; }, empty);
    ExpectCallerError([&] { return a * a; }, empty);
}

TEST(MatrixCore, ProductAgreesWithEigen)
{
    const Dense a = RandomDense(7, 5, 1);
    const Dense b = RandomDense(5, 9, 2);
    const Dense ours = ToDense(FromDense(a) * FromDense(b));
    EXPECT_LE(MaxAbs(ours - a * b), Tolerance(a));
}

TEST(MatrixCore, ComplexProduct)
{
    const Dense ar = RandomDense(3, 4, 3), ai = RandomDense(3, 4, 4);
    const Dense br = RandomDense(4, 2, 5), bi = RandomDense(4, 2, 6);
    CMatrix cr, ci;
    // CMul takes both factors as arguments, so the size and contents of the object it is called on
    // play no part.
    const CMatrix self;
    ASSERT_EQ(self.CMul(FromDense(ar), FromDense(ai), FromDense(br), FromDense(bi), cr, ci), 1);
    const Eigen::MatrixXcd expected = (ar.cast<std::complex<double>>() + std::complex<double>(0, 1) * ai)
        * (br.cast<std::complex<double>>() + std::complex<double>(0, 1) * bi);
    EXPECT_LE(MaxAbs(ToDense(cr) - expected.real()), Tolerance(ar));
    EXPECT_LE(MaxAbs(ToDense(ci) - expected.imag()), Tolerance(ar));

    // (1 + 2i)(3 + 4i) = −5 + 10i, exactly.
    ASSERT_EQ(self.CMul(Make(1, 1, {1}), Make(1, 1, {2}), Make(1, 1, {3}), Make(1, 1, {4}), cr, ci), 1);
    EXPECT_EQ(cr.GetElement(0, 0), -5.0);
    EXPECT_EQ(ci.GetElement(0, 0), 10.0);
}

TEST(MatrixCore, ComplexProductRefusesIncompatibleSizes)
{
    CMatrix cr = Make(1, 1, {9}), ci = Make(1, 1, {8});
    const CMatrix self;
    // The first call has parts of different sizes within one factor, 2 x 3 and 3 x 2. In the
    // second the parts agree, but 3 columns meet 2 rows.
    EXPECT_EQ(self.CMul(CMatrix(2, 3), CMatrix(3, 2), CMatrix(3, 2), CMatrix(3, 2), cr, ci), 0);
    EXPECT_EQ(self.CMul(CMatrix(2, 3), CMatrix(2, 3), CMatrix(2, 2), CMatrix(2, 2), cr, ci), 0);
    // The old outputs 9 and 8 must survive, so the sizes have to be checked before anything is
    // written.
    EXPECT_TRUE(cr == Make(1, 1, {9}));
    EXPECT_TRUE(ci == Make(1, 1, {8}));
}

TEST(MatrixCore, TransposeOfARowIsAColumn)
{
    const CMatrix row = Make(1, 4, {1, 2, 3, 4});
    const CMatrix column = row.Transpose();
    EXPECT_EQ(column.GetNumRows(), 4);
    EXPECT_EQ(column.GetNumColumns(), 1);
    EXPECT_TRUE(column == Make(4, 1, {1, 2, 3, 4}));
    EXPECT_TRUE(Make(2, 3, {1, 2, 3, 4, 5, 6}).Transpose() == Make(3, 2, {1, 4, 2, 5, 3, 6}));
}

} // namespace
