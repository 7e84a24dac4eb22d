// The matrix routines against Eigen on the same inputs. Every comparison runs both sides
// in this process and ends with the ratio ours / Eigen of their wall times per call.
#include "bench/common/RecordingReporter.h"

#include <benchmark/benchmark.h>

#include <Eigen/Dense>
#include <cstdio>
#include <initializer_list>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "matrix/Matrix.h"

namespace {

using CurveStandardSpace::CMatrix;

// The same n and seed give the same entries on each call, drawn row by row from [-1, 1). The two
// sides of a comparison therefore build equal inputs independently, as long as they pass the same
// seed.
Eigen::MatrixXd RandomMatrix(int n, unsigned seed)
{
    std::mt19937 engine(seed);
    std::uniform_real_distribution<double> uniform(-1.0, 1.0);
    Eigen::MatrixXd a(n, n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            a(i, j) = uniform(engine);
    return a;
}

// Averaging r with its transpose makes entries (i, j) and (j, i) equal to the last bit: 0.4 and
// -0.2 both become 0.1.
Eigen::MatrixXd RandomSymmetric(int n, unsigned seed)
{
    const Eigen::MatrixXd r = RandomMatrix(n, seed);
    return (r + r.transpose()) * 0.5;
}

// Goes through element access, so the copy doesn't depend on how either class lays out its
// storage; Eigen's default is column-major.
CMatrix ToCMatrix(const Eigen::MatrixXd& a)
{
    CMatrix m(static_cast<int>(a.rows()), static_cast<int>(a.cols()));
    for (int i = 0; i < a.rows(); ++i)
        for (int j = 0; j < a.cols(); ++j)
            m.SetElement(i, j, a(i, j));
    return m;
}

int Order(const benchmark::State& state)
{
    return static_cast<int>(state.range(0));
}

void OursInvertGaussJordan(benchmark::State& state)
{
    const CMatrix input = ToCMatrix(RandomMatrix(Order(state), 1));
    for (auto _ : state) {
        // The inverse replaces m's contents, so each iteration needs a fresh copy; otherwise the
        // second would invert the first one's result. The copy is part of the measured time.
        CMatrix m = input;
        if (!m.InvertGaussJordan())
            state.SkipWithError("singular");
        benchmark::DoNotOptimize(m.GetData());
    }
}

void EigenFullPivLuInverse(benchmark::State& state)
{
    const Eigen::MatrixXd input = RandomMatrix(Order(state), 1);
    for (auto _ : state) {
        // The decomposition leaves input as it was, so this side needs no copy of its own.
        Eigen::MatrixXd inverse = Eigen::FullPivLU<Eigen::MatrixXd>(input).inverse();
        benchmark::DoNotOptimize(inverse.data());
    }
}

void OursSplitUV(benchmark::State& state)
{
    const CMatrix input = ToCMatrix(RandomMatrix(Order(state), 2));
    for (auto _ : state) {
        CMatrix m = input;
        CMatrix u, v;
        if (!m.SplitUV(u, v, 1e-15))
            state.SkipWithError("no convergence");
        benchmark::DoNotOptimize(v.GetData());
    }
}

void EigenJacobiSvd(benchmark::State& state)
{
    const Eigen::MatrixXd input = RandomMatrix(Order(state), 2);
    for (auto _ : state) {
        // Both flags are needed to match SplitUV, which fills u and v; by default JacobiSVD
        // computes singular values alone, and matrixV() would not be available.
        Eigen::JacobiSVD<Eigen::MatrixXd> svd(input, Eigen::ComputeFullU | Eigen::ComputeFullV);
        benchmark::DoNotOptimize(svd.matrixV().data());
    }
}

void OursJacobiEigenv(benchmark::State& state)
{
    const int n = Order(state);
    const CMatrix input = ToCMatrix(RandomSymmetric(n, 3));
    // Allocated once outside the loop, so this buffer adds nothing to the time per call.
    std::vector<double> values(static_cast<std::size_t>(n));
    for (auto _ : state) {
        CMatrix m = input;
        CMatrix v;
        // The third argument grows with the square of the order: 1 000 000 at n = 100. The product
        // fits a 32-bit int up to n = 4634.
        if (!m.JacobiEigenv(values.data(), v, 100 * n * n, 1e-12))
            state.SkipWithError("no convergence");
        benchmark::DoNotOptimize(v.GetData());
    }
}

void OursSymTriEigenv(benchmark::State& state)
{
    const int n = Order(state);
    const CMatrix input = ToCMatrix(RandomSymmetric(n, 3));
    std::vector<double> b(static_cast<std::size_t>(n)), c(static_cast<std::size_t>(n));
    // Holds no input: SymTriEigenv gets its data through b, c and q, which MakeSymTri fills first
    // in every iteration. The time thus covers both steps, from the full symmetric matrix to q.
    CMatrix solver;
    for (auto _ : state) {
        CMatrix q, t;
        input.MakeSymTri(q, t, b.data(), c.data());
        if (!solver.SymTriEigenv(b.data(), c.data(), q, 60, 1e-15))
            state.SkipWithError("no convergence");
        benchmark::DoNotOptimize(q.GetData());
    }
}

// Seed 3 matches the two eigenvalue routines above, so this one run is the denominator for both.
// The solver computes eigenvectors by default, as they do.
void EigenSelfAdjoint(benchmark::State& state)
{
    const Eigen::MatrixXd input = RandomSymmetric(Order(state), 3);
    for (auto _ : state) {
        Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd> solver(input);
        benchmark::DoNotOptimize(solver.eigenvectors().data());
    }
}

// The last two fields are lookup keys and must equal the reported benchmark names: the registered
// name, a slash and the order, as in "SplitUV/100".
struct Comparison {
    std::string label;
    std::string ours;
    std::string eigen;
};

// Each order becomes a separate run with its own reported name. The library owns the registered
// object, so the pointer is not freed here.
void Register(const char* name, void (*function)(benchmark::State&), std::initializer_list<int> orders)
{
    auto* registered = benchmark::RegisterBenchmark(name, function)->Unit(benchmark::kMillisecond);
    for (int n : orders)
        registered->Arg(n);
}

std::vector<Comparison> RegisterAll()
{
    Register("InvertGaussJordan", OursInvertGaussJordan, {66, 200, 500});
    Register("FullPivLU_inverse", EigenFullPivLuInverse, {66, 200, 500});
    Register("SplitUV", OursSplitUV, {100, 300});
    Register("JacobiSVD_UV", EigenJacobiSvd, {100, 300});
    Register("JacobiEigenv", OursJacobiEigenv, {100});
    Register("MakeSymTri_SymTriEigenv", OursSymTriEigenv, {100});
    Register("SelfAdjointEigenSolver", EigenSelfAdjoint, {100});
    // When adding an order, extend both Register calls and this table; a run without a row here is
    // measured but not compared.
    return {
        {"InvertGaussJordan / FullPivLU::inverse n=66", "InvertGaussJordan/66", "FullPivLU_inverse/66"},
        {"InvertGaussJordan / FullPivLU::inverse n=200", "InvertGaussJordan/200", "FullPivLU_inverse/200"},
        {"InvertGaussJordan / FullPivLU::inverse n=500", "InvertGaussJordan/500", "FullPivLU_inverse/500"},
        {"SplitUV / JacobiSVD (U and V) n=100", "SplitUV/100", "JacobiSVD_UV/100"},
        {"SplitUV / JacobiSVD (U and V) n=300", "SplitUV/300", "JacobiSVD_UV/300"},
        {"JacobiEigenv / SelfAdjointEigenSolver n=100", "JacobiEigenv/100", "SelfAdjointEigenSolver/100"},
        {"MakeSymTri+SymTriEigenv / SelfAdjointEigenSolver n=100", "MakeSymTri_SymTriEigenv/100",
            "SelfAdjointEigenSolver/100"},
    };
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Registration has to precede RunSpecifiedBenchmarks, which runs just what is registered by
    // then.
    const std::vector<Comparison> comparisons = RegisterAll();
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\n%-56s %12s %12s %8s\n", "ratio ours / Eigen", "ours ms", "Eigen ms", "ratio");
    for (const Comparison& c : comparisons) {
        const auto ours = reporter.Seconds().find(c.ours);
        const auto eigen = reporter.Seconds().find(c.eigen);
        // A row needs both sides. With a filter such as SplitUV, JacobiSVD_UV doesn't run and the
        // row is left out. A ratio below 1 means ours is faster: 12 ms against 16 ms prints 0.75.
        if (ours == reporter.Seconds().end() || eigen == reporter.Seconds().end())
            continue;
        std::printf("%-56s %12.3f %12.3f %8.2f\n", c.label.c_str(), ours->second * 1e3, eigen->second * 1e3,
            ours->second / eigen->second);
    }
    return 0;
}
