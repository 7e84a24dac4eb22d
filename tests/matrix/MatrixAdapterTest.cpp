/*
 * Checks the two matrix adapters through the IMatrix interface they share, then pins down where
 * they differ. Tests of EveryAdapter run once per factory: Create makes a matrix, Fill sizes and
 * loads it, operators return new matrices held by unique_ptr, and Elements reads a result back as
 * one list. Init, SetElement and Invert answer 1 for success and 0 for failure. Caller errors go
 * through ExpectCallerError, so such a test expects a process death in a debug build and a
 * particular return value in a release build.
 */
#include <cmath>
#include <memory>
#include <vector>

#include "MatrixTestSupport.h"
#include "matrix/IMatrix.h"
#include "matrix/MatrixAdapter.h"
#include "matrix/MatrixFactory.h"
#include "matrix/NeMatrixAdapter.h"

namespace {

using namespace matrix_test;
using CurveStandardSpace::CMatrixAdapter;
using CurveStandardSpace::CMatrixFactory;
using CurveStandardSpace::IMatrix;
using CurveStandardSpace::IMatrixFactory;
using CurveStandardSpace::NeMatrixAdapter;
using CurveStandardSpace::NeMatrixFactory;

// Implements only what the interface leaves pure, to see the interface's defaults.
class BareMatrix : public IMatrix {
public:
    int SetElement(int, int, double) override { return 1; }
    IMatrix& operator=(const IMatrix&) override { return *this; }
    std::unique_ptr<IMatrix> operator*(const IMatrix&) const override { return std::make_unique<BareMatrix>(); }
    std::unique_ptr<IMatrix> Transpose() const override { return std::make_unique<BareMatrix>(); }
};

// BareMatrix overrides none of the five methods called here, so the answers come from IMatrix
// itself. An adapter that forgets one of them still compiles, but reports failure or a size of
// zero.
TEST(IMatrixDefaults, AnswerNothing)
{
    BareMatrix m;
    EXPECT_EQ(m.Init(2, 2), 0);
    EXPECT_EQ(m.GetElement(0, 0), 3.4028234663852886e38);
    EXPECT_EQ(m.GetNumColumns(), 0);
    EXPECT_EQ(m.GetNumRows(), 0);
    EXPECT_EQ(m.Invert(), 0);
}

// Values are read row by row: with 2 rows and 3 columns, element (1, 0) is values[1 * 3 + 0], the
// fourth one. The list must hold at least rows * cols values. A failed ASSERT leaves only Fill;
// the calling test carries on.
void Fill(IMatrix& m, int rows, int cols, const std::vector<double>& values)
{
    ASSERT_EQ(m.Init(rows, cols), 1);
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j)
            ASSERT_EQ(m.SetElement(i, j, values[static_cast<std::size_t>(i * cols + j)]), 1);
}

// The list carries no shape: a 1x2 and a 2x1 matrix holding 1 and 2 both give {1, 2}. Tests that
// care about the shape therefore check the row count as well. A count of zero or less gives an
// empty list.
std::vector<double> Elements(const IMatrix& m)
{
    std::vector<double> values;
    for (int i = 0; i < m.GetNumRows(); ++i)
        for (int j = 0; j < m.GetNumColumns(); ++j)
            values.push_back(m.GetElement(i, j));
    return values;
}

// The factory is held by reference, so it must outlive the registered cases.
// MixingAdapterKindsIsACallerError also relies on this when it compares addresses, which a copied
// factory would break.
struct FactoryCase {
    const char* name;
    IMatrixFactory& factory;
};

CMatrixFactory cMatrixFactory;
NeMatrixFactory neMatrixFactory;

class EveryAdapter : public ::testing::TestWithParam<FactoryCase> {
protected:
    std::unique_ptr<IMatrix> Create() { return std::unique_ptr<IMatrix>(GetParam().factory.CreateMatrix()); }
};

TEST_P(EveryAdapter, ProductTransposeAndInverse)
{
    auto a = Create(), b = Create(), copy = Create();
    Fill(*a, 2, 3, {1, 2, 3, 4, 5, 6});
    // The first product element is 1*1 + 2*0 + 3*1 = 4 and the last is 4*0 + 5*1 + 6*1 = 11. The
    // assignment must also resize copy, first to 2x2 and then to 3x2 for the transpose.
    Fill(*b, 3, 2, {1, 0, 0, 1, 1, 1});
    *copy = *(*a * *b);
    EXPECT_EQ(Elements(*copy), (std::vector<double>{4, 5, 10, 11}));
    *copy = *a->Transpose();
    EXPECT_EQ(copy->GetNumRows(), 3);
    EXPECT_EQ(Elements(*copy), (std::vector<double>{1, 4, 2, 5, 3, 6}));

    // The determinant is 4*6 - 7*2 = 10, so the inverse is {6, -7, -2, 4} / 10. Those tenths have
    // no exact binary form, hence the comparison with a tolerance.
    Fill(*a, 2, 2, {4, 7, 2, 6});
    ASSERT_EQ(a->Invert(), 1);
    const std::vector<double> inverse = Elements(*a);
    const std::vector<double> expected{0.6, -0.7, -0.2, 0.4};
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(inverse[i], expected[i], 1e-15);

    // The second column is all zeros, so the matrix is singular and Invert has to report it.
    Fill(*a, 2, 2, {1, 0, 2, 0});
    EXPECT_EQ(a->Invert(), 0);
}

TEST_P(EveryAdapter, ResultsAliveAtOnceDoNotShareStorage)
{
    auto a = Create(), b = Create();
    Fill(*a, 1, 1, {2});
    Fill(*b, 1, 1, {3});
    // All four results are kept alive before any is read. If an adapter returned views of one
    // shared buffer, the later calls would overwrite the earlier values.
    const std::unique_ptr<IMatrix> first = *a * *b;
    const std::unique_ptr<IMatrix> second = *a * *a;
    const std::unique_ptr<IMatrix> transposedA = a->Transpose();
    const std::unique_ptr<IMatrix> transposedB = b->Transpose();
    EXPECT_NE(first.get(), second.get());
    EXPECT_NE(transposedA.get(), transposedB.get());
    EXPECT_EQ(first->GetElement(0, 0), 6.0);
    EXPECT_EQ(second->GetElement(0, 0), 4.0);
    // Changing one result leaves the other and the operands alone.
    first->SetElement(0, 0, 99.0);
    EXPECT_EQ(second->GetElement(0, 0), 4.0);
    EXPECT_EQ(transposedA->GetElement(0, 0), 2.0);
    EXPECT_EQ(transposedB->GetElement(0, 0), 3.0);
    EXPECT_EQ(a->GetElement(0, 0), 2.0);
}

TEST_P(EveryAdapter, ProductsChainThroughTheirResults)
{
    auto a = Create();
    Fill(*a, 2, 2, {1, 1, 0, 1});
    // Each multiplication by {1, 1, 0, 1} adds 1 to the upper right element: 2 in the square, 3 in
    // the cube. The square is read only after it has served as an operand, which shows that it was
    // left intact.
    const std::unique_ptr<IMatrix> square = *a * *a;
    const std::unique_ptr<IMatrix> cube = *square * *a;
    EXPECT_EQ(Elements(*square), (std::vector<double>{1, 2, 0, 1}));
    EXPECT_EQ(Elements(*cube), (std::vector<double>{1, 3, 0, 1}));
}

// The trend surface fit's sequence: coefficients := (AᵀA)⁻¹ Aᵀ b, through the interface.
TEST_P(EveryAdapter, LeastSquaresThroughTheInterface)
{
    const std::vector<double> x{0, 1, 2, 3, 4};
    auto design = Create(), rhs = Create(), w1 = Create(), w2 = Create(), coefficients = Create();
    ASSERT_EQ(design->Init(5, 2), 1);
    ASSERT_EQ(rhs->Init(5, 1), 1);
    for (int i = 0; i < 5; ++i) {
        design->SetElement(i, 0, 1.0);
        design->SetElement(i, 1, x[static_cast<std::size_t>(i)]);
        // The points lie exactly on 3 - 2x, so the fit has no residual and must give back 3 and -2
        // up to rounding.
        rhs->SetElement(i, 0, 3.0 - 2.0 * x[static_cast<std::size_t>(i)]);
    }
    *w1 = *design->Transpose();
    *w2 = *(*w1 * *design);
    // Here w2 is AᵀA = {5, 10, 10, 30} with determinant 50, inverted in place. It is then assigned
    // a product of which it is itself an operand, changing from 2x2 to 2x5.
    ASSERT_EQ(w2->Invert(), 1);
    *w2 = *(*w2 * *w1);
    *coefficients = *(*w2 * *rhs);
    ASSERT_EQ(coefficients->GetNumRows(), 2);
    EXPECT_NEAR(coefficients->GetElement(0, 0), 3.0, 1e-13);
    EXPECT_NEAR(coefficients->GetElement(1, 0), -2.0, 1e-13);
}

// An assignment that cleared or resized its target before reading the source would lose the values
// here.
TEST_P(EveryAdapter, SelfAssignmentChangesNothing)
{
    auto a = Create();
    Fill(*a, 2, 2, {1, 2, 3, 4});
    IMatrix& alias = *a;
    *a = alias;
    EXPECT_EQ(Elements(*a), (std::vector<double>{1, 2, 3, 4}));
}

TEST_P(EveryAdapter, MixingAdapterKindsIsACallerError)
{
    auto a = Create();
    Fill(*a, 1, 1, {5});
    // Picks the factory that the current case does not use, recognised by its address.
    std::unique_ptr<IMatrix> other(&GetParam().factory == &cMatrixFactory ? neMatrixFactory.CreateMatrix()
                                                                          : cMatrixFactory.CreateMatrix());
    Fill(*other, 1, 1, {7});
    // The lambda returns an address because a plain return would deduce the abstract IMatrix by
    // value, which does not compile. In a release build the assignment must hand back its target
    // with the old 5 still in it.
    ExpectCallerError([&] { return &(*a = *other); }, [&](IMatrix* r) {
        EXPECT_EQ(r, a.get());
        EXPECT_EQ(a->GetElement(0, 0), 5.0);
    });
}

// The lambda supplies the last part of each test's name; GoogleTest accepts only letters, digits
// and underscores there, and the names must be unique.
INSTANTIATE_TEST_SUITE_P(Factories, EveryAdapter,
    ::testing::Values(FactoryCase{"CMatrix", cMatrixFactory}, FactoryCase{"NeMatrix", neMatrixFactory}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CMatrixAdapter, StartsAsOneByOneAndReportsCMatrixFailures)
{
    CMatrixAdapter m;
    EXPECT_EQ(m.GetNumRows(), 1);
    EXPECT_EQ(m.GetNumColumns(), 1);
    EXPECT_EQ(m.GetElement(0, 0), 0.0);
    // Row 1 is outside a 1x1 matrix, and this is reported by the return value, not treated as a
    // caller error.
    EXPECT_EQ(m.SetElement(1, 0, 2.0), 0);
    EXPECT_EQ(m.Init(-1, 2), 0);
}

TEST(CMatrixAdapter, InvertIsGaussJordan)
{
    CMatrixAdapter m;
    Fill(m, 2, 2, {1, 2, 3, 4});
    ASSERT_EQ(m.Invert(), 1);
    // The determinant is -2, giving {4, -2, -3, 1} / -2. These four values are exact in binary.
    EXPECT_TRUE(m.GetMatrix() == Make(2, 2, {-2, 1, 1.5, -0.5}));
    Fill(m, 2, 2, {1, 0, 3, 0});
    EXPECT_EQ(m.Invert(), 0);
}

TEST(CMatrixAdapter, Transpose2ReturnsAnIndependentCopy)
{
    CMatrixAdapter a, b;
    Fill(a, 1, 2, {1, 2});
    Fill(b, 1, 3, {3, 4, 5});
    const CMatrixAdapter first = a.Transpose2();
    const CMatrixAdapter second = b.Transpose2();
    // Read after the second transpose was made, so a result buffer shared between calls would show
    // up. The row count of 2 proves the turn, since the element list alone would look the same.
    EXPECT_EQ(Elements(first), (std::vector<double>{1, 2}));
    EXPECT_EQ(first.GetNumRows(), 2);
    EXPECT_EQ(Elements(second), (std::vector<double>{3, 4, 5}));
}

TEST(CMatrixAdapter, MismatchedProductIsACallerError)
{
    CMatrixAdapter a, b;
    Fill(a, 2, 3, {1, 2, 3, 4, 5, 6});
    Fill(b, 2, 3, {1, 2, 3, 4, 5, 6});
    // Three columns meet two rows. The release result is a matrix without rows, not a null
    // pointer.
    ExpectCallerError([&] { return a * b; }, [](const std::unique_ptr<IMatrix>& r) { EXPECT_EQ(r->GetNumRows(), 0); });
}

TEST(NeMatrixAdapter, AcceptsAnyCountsAndReportsSuccess)
{
    NeMatrixAdapter m;
    EXPECT_EQ(m.GetNumRows(), 0);
    // Unlike CMatrixAdapter, which refuses a negative count, this adapter accepts it and reports
    // it back unchanged.
    EXPECT_EQ(m.Init(-2, 3), 1);
    EXPECT_EQ(m.GetNumRows(), -2);
    EXPECT_EQ(m.GetNumColumns(), 3);
    // The row container is empty: nothing can be stored or read.
    ExpectCallerError([&] { return m.SetElement(0, 0, 1.0); }, [](int r) { EXPECT_EQ(r, 1); });
    ExpectCallerError([&] { return m.GetElement(0, 0); }, [](double v) { EXPECT_TRUE(std::isnan(v)); });
}

TEST(NeMatrixAdapter, MismatchedProductIsEmpty)
{
    NeMatrixAdapter a, b;
    Fill(a, 1, 1, {2});
    Fill(b, 2, 2, {1, 2, 3, 4});
    EXPECT_EQ((a * a)->GetElement(0, 0), 4.0);
    // No ExpectCallerError here: the mismatch gives an empty matrix in debug builds too.
    EXPECT_EQ((a * b)->GetNumRows(), 0);
}

} // namespace
