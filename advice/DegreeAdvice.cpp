/*
 * Fits polynomial surfaces of rising degree to scattered values and judges each by how well it
 * predicts points it was not fitted to. LeastSquares factors its design matrix once, on
 * construction; the stored reflectors and coefficients then serve leverages and evaluation alike.
 * LeaveOneOutResiduals uses the leverages to get the result of n refits from a single fit.
 * AdviseDegrees walks the degrees upward, carries the residual squares of the degree below for the
 * F-test, and stops at the first degree that cannot be judged. A failed fit travels as a missing
 * value or an empty vector.
 */
#include "advice/DegreeAdvice.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "advice/FDistribution.h"
#include "host/MissingValue.h"
#include "trend/TrendSurfaceCalculator.h"

using namespace host;

namespace CurveStandardSpace {
namespace {

// A column below this share of the largest pivot makes the fit singular.
constexpr double kRankTolerance = 1e-10;
// A point whose leverage reaches 1 less this cannot be predicted without itself.
constexpr double kLeverageTolerance = 1e-9;

// Positions mapped onto [-1, 1] over their extent, as the trend fit centres them, so the
// design matrix stays well conditioned in any map units.
struct Centring {
    double Middle = 0.0;
    double Half = 1.0;
    // Needs at least one point, since the extent starts from the first. Positions from 100 to 300
    // give Middle 200 and Half 100, so 250 maps to 0.5.
    static Centring Of(const std::vector<TrendPoint>& points, double TrendPoint::*axis)
    {
        double lo = points.front().*axis;
        double hi = lo;
        for (const TrendPoint& p : points) {
            lo = std::min(lo, p.*axis);
            hi = std::max(hi, p.*axis);
        }
        Centring c;
        c.Middle = lo + (hi - lo) / 2.0;
        // Points that share one coordinate have no extent; a Half of 1 keeps operator() from
        // dividing by zero and maps them all to 0.
        c.Half = hi > lo ? (hi - lo) / 2.0 : 1.0;
        return c;
    }
    double operator()(double q) const { return (q - Middle) / Half; }
};

// A least-squares fit by Householder QR: the thin Q gives the leverages, R the coefficients.
class LeastSquares {
public:
    // The centrings are built in the initializer list, before the row check in the body, so
    // callers must turn away an empty point list first.
    LeastSquares(const std::vector<TrendPoint>& points, int degree)
        : rows_(points.size()), terms_(static_cast<std::size_t>(CTrendSurfaceCalculator::GetTermCount(degree))),
          degree_(degree), u_(Centring::Of(points, &TrendPoint::X)), v_(Centring::Of(points, &TrendPoint::Y))
    {
        // An underdetermined system is left unsolved: the coefficients stay empty, so Evaluate may
        // be called only once Solved() is true. As many points as terms is still accepted here.
        if (rows_ < terms_ || terms_ == 0)
            return;
        a_.resize(rows_ * terms_);
        for (std::size_t r = 0; r < rows_; ++r)
            Terms(points[r].X, points[r].Y, &a_[r * terms_]);
        b_.resize(rows_);
        for (std::size_t r = 0; r < rows_; ++r)
            b_[r] = points[r].Value;
        // Overwrites a_ with R and b_ with Qᵀ b; neither holds the input afterwards.
        solved_ = Factor();
    }

    bool Solved() const { return solved_; }

    // Residuals of the fit and each point's leverage (the hat matrix's diagonal).
    void ResidualsAndLeverages(const std::vector<TrendPoint>& points, std::vector<double>& residuals,
                               std::vector<double>& leverages) const
    {
        // The points must be the ones given to the constructor, in the same order, because the
        // leverages are tied to its rows.
        residuals.assign(rows_, 0.0);
        leverages.assign(rows_, 0.0);
        std::vector<double> e(rows_);
        for (std::size_t j = 0; j < terms_; ++j) {
            // Column j of the thin Q: the reflectors applied to the unit vector e_j, last first.
            std::fill(e.begin(), e.end(), 0.0);
            e[j] = 1.0;
            for (std::size_t k = terms_; k-- > 0;)
                Reflect(k, e);
            // The leverage of row r is the squared length of that row of the thin Q, so no n by n
            // hat matrix is ever formed. Over all the points the leverages add up to the number of
            // terms.
            for (std::size_t r = 0; r < rows_; ++r)
                leverages[r] += e[r] * e[r];
        }
        for (std::size_t r = 0; r < rows_; ++r)
            residuals[r] = points[r].Value - Evaluate(points[r].X, points[r].Y);
    }

    double Evaluate(double x, double y) const
    {
        std::vector<double> t(terms_);
        Terms(x, y, t.data());
        double s = 0.0;
        for (std::size_t j = 0; j < terms_; ++j)
            s += coefficients_[j] * t[j];
        return s;
    }

private:
    void Terms(double x, double y, double* out) const
    {
        // The same centring serves the fit and every later evaluation; coefficients found for the
        // centred coordinates mean nothing for raw ones.
        const double u = u_(x);
        const double v = v_(y);
        for (std::size_t j = 0; j < terms_; ++j)
            out[j] = CTrendSurfaceCalculator::GetTermValue(u, v, static_cast<int>(j), degree_);
    }

    double& A(std::size_t r, std::size_t c) { return a_[r * terms_ + c]; }

    // Applies reflector k (I - 2 w wᵀ over rows k..) to a vector.
    void Reflect(std::size_t k, std::vector<double>& x) const
    {
        // Reflector k is stored without its k leading zeros, hence the index r - k, and entries of
        // x above row k stay as they are.
        const std::vector<double>& w = reflectors_[k];
        double dot = 0.0;
        for (std::size_t r = k; r < rows_; ++r)
            dot += w[r - k] * x[r];
        for (std::size_t r = k; r < rows_; ++r)
            x[r] -= 2.0 * dot * w[r - k];
    }

    bool Factor()
    {
        reflectors_.assign(terms_, {});
        double largest = 0.0;
        for (std::size_t k = 0; k < terms_; ++k) {
            double norm = 0.0;
            for (std::size_t r = k; r < rows_; ++r)
                norm += A(r, k) * A(r, k);
            norm = std::sqrt(norm);
            largest = std::max(largest, norm);
            // Written as a negated comparison so that a NaN norm fails too, as does a first column
            // of zeros, where 0 > 0 is false.
            if (!(norm > kRankTolerance * largest))
                return false;
            // alpha takes the sign opposite to the pivot, so subtracting it adds magnitudes and no
            // digits cancel. For the column (3, 4) the norm is 5, alpha is -5 and w starts as (8,
            // 4).
            const double alpha = A(k, k) > 0.0 ? -norm : norm;
            std::vector<double> w(rows_ - k);
            for (std::size_t r = k; r < rows_; ++r)
                w[r - k] = A(r, k);
            w[0] -= alpha;
            double wn = 0.0;
            for (double x : w)
                wn += x * x;
            wn = std::sqrt(wn);
            if (wn > 0.0)
                for (double& x : w)
                    x /= wn;
            reflectors_[k] = std::move(w);
            std::vector<double> column(rows_);
            // Starting at column k itself puts alpha on the diagonal. What rounding leaves below
            // the diagonal does no harm, as back substitution reads only the upper triangle.
            for (std::size_t c = k; c < terms_; ++c) {
                for (std::size_t r = 0; r < rows_; ++r)
                    column[r] = A(r, c);
                Reflect(k, column);
                for (std::size_t r = 0; r < rows_; ++r)
                    A(r, c) = column[r];
            }
            // The right-hand side must pass through the same reflectors in the same order as the
            // columns.
            Reflect(k, b_);
        }
        // Back substitution in R c = Qᵀ b.
        coefficients_.assign(terms_, 0.0);
        // Runs from the last term to the first, since each coefficient needs the ones after it.
        for (std::size_t k = terms_; k-- > 0;) {
            double s = b_[k];
            for (std::size_t c = k + 1; c < terms_; ++c)
                s -= A(k, c) * coefficients_[c];
            coefficients_[k] = s / A(k, k);
        }
        // The rank test sees only positions; a non-finite point value enters through b_ and is
        // caught here.
        return std::all_of(coefficients_.begin(), coefficients_.end(), [](double c) { return std::isfinite(c); });
    }

    std::size_t rows_;
    std::size_t terms_;
    int degree_;
    Centring u_;
    Centring v_;
    std::vector<double> a_;
    std::vector<double> b_;
    std::vector<std::vector<double>> reflectors_;
    std::vector<double> coefficients_;
    bool solved_ = false;
};

double SumOfSquares(const std::vector<double>& values)
{
    return std::inner_product(values.begin(), values.end(), values.begin(), 0.0);
}

// The residual sum of squares of the degree's fit; missing when it cannot be fitted.
double ResidualSquares(const std::vector<TrendPoint>& points, int degree)
{
    // Degree 0 is the constant surface, whose least-squares fit is the mean; AdviseDegrees
    // compares degree 1 with it.
    if (degree == 0) {
        double mean = 0.0;
        for (const TrendPoint& p : points)
            mean += p.Value / static_cast<double>(points.size());
        double s = 0.0;
        for (const TrendPoint& p : points)
            s += (p.Value - mean) * (p.Value - mean);
        return s;
    }
    const LeastSquares fit(points, degree);
    if (!fit.Solved())
        return kMissingValue;
    std::vector<double> residuals;
    std::vector<double> leverages;
    fit.ResidualsAndLeverages(points, residuals, leverages);
    return SumOfSquares(residuals);
}

} // namespace

double FitAndEvaluate(const std::vector<TrendPoint>& points, int degree, double x, double y)
{
    if (points.empty())
        return kMissingValue;
    const LeastSquares fit(points, degree);
    return fit.Solved() ? fit.Evaluate(x, y) : kMissingValue;
}

std::vector<double> LeaveOneOutResiduals(const std::vector<TrendPoint>& points, int degree)
{
    // The points must outnumber the terms: with equal numbers a solvable surface passes through
    // every point and each leverage is 1.
    const std::size_t terms = static_cast<std::size_t>(CTrendSurfaceCalculator::GetTermCount(degree));
    if (degree < 0 || points.size() <= terms)
        return {};
    const LeastSquares fit(points, degree);
    if (!fit.Solved())
        return {};
    std::vector<double> residuals;
    std::vector<double> leverages;
    fit.ResidualsAndLeverages(points, residuals, leverages);
    for (std::size_t i = 0; i < residuals.size(); ++i) {
        // Without point i the fit predicts it with residual e_i / (1 - h_ii).
        if (!(leverages[i] < 1.0 - kLeverageTolerance))
            return {};
        // A residual of 2 at leverage 0.5 becomes 4: the point had pulled the surface half of the
        // way to itself.
        residuals[i] /= 1.0 - leverages[i];
    }
    return residuals;
}

DegreeAdvice AdviseDegrees(const std::vector<TrendPoint>& points, int maxDegree)
{
    DegreeAdvice advice;
    const double n = static_cast<double>(points.size());
    double mean = 0.0;
    for (const TrendPoint& p : points)
        mean += p.Value / n;
    double spread = 0.0;
    for (const TrendPoint& p : points)
        spread += (p.Value - mean) * (p.Value - mean);
    double below = points.empty() ? kMissingValue : ResidualSquares(points, 0);
    for (int degree = 1; degree <= maxDegree; ++degree) {
        const std::vector<double> loo = LeaveOneOutResiduals(points, degree);
        // Stopping here keeps the degrees contiguous from 1, so below belongs to degree - 1 on
        // every pass.
        if (loo.empty())
            break;
        DegreeFigures figures;
        figures.Degree = degree;
        figures.Terms = CTrendSurfaceCalculator::GetTermCount(degree);
        std::vector<double> squares;
        for (double e : loo)
            squares.push_back(e * e);
        const double mse = std::accumulate(squares.begin(), squares.end(), 0.0) / n;
        double variance = 0.0;
        for (double s : squares)
            variance += (s - mse) * (s - mse);
        // The sample variance of the squared residuals; dividing it by n again gives the variance
        // of their mean.
        variance /= std::max(1.0, n - 1.0);
        const double mseError = std::sqrt(variance / n);
        figures.LeaveOneOut = std::sqrt(mse);
        // The delta method carries the error of the mean square over to its root.
        figures.LeaveOneOutError = figures.LeaveOneOut > 0.0 ? mseError / (2.0 * figures.LeaveOneOut) : 0.0;
        const double error = ResidualSquares(points, degree);
        figures.Fit = spread + error > 0.0 ? std::sqrt(spread / (spread + error)) : kMissingValue;
        // With spread 8 and error 2, R² is 0.75 while Fit is sqrt(8 / 10), about 0.894.
        figures.RSquared = spread > 0.0 ? 1.0 - error / spread : kMissingValue;
        const int lowerTerms = degree == 1 ? 1 : CTrendSurfaceCalculator::GetTermCount(degree - 1);
        const double d1 = figures.Terms - lowerTerms;
        const double d2 = n - figures.Terms;
        figures.PValue = kMissingValue;
        if (!IsMissingValue(below) && d2 > 0.0) {
            // F is the drop in squares per added term over the error left per degree of freedom:
            // from 30 down to 10 with 2 added terms and d2 = 5 gives (20 / 2) / (10 / 5) = 5.
            // Rounding can make the drop slightly negative, hence the clamp to 0. An exact fit
            // would divide by zero, so it gets 0 if the degree below left an error and 1 if it
            // left none.
            if (error > 0.0)
                figures.PValue = FUpperTail(std::max(0.0, below - error) / d1 / (error / d2), d1, d2);
            else
                figures.PValue = below > 0.0 ? 0.0 : 1.0;
        }
        below = error;
        advice.Degrees.push_back(figures);
    }
    if (advice.Degrees.empty())
        return advice;
    const auto best = std::min_element(advice.Degrees.begin(), advice.Degrees.end(),
                                       [](const DegreeFigures& a, const DegreeFigures& b) { return a.LeaveOneOut < b.LeaveOneOut; });
    // Leave-one-out errors of 2.0, 1.3 and 1.2 for degrees 1 to 3, with 0.15 on the last, give a
    // limit of 1.35, so degree 2 is recommended.
    const double limit = best->LeaveOneOut + best->LeaveOneOutError;
    for (const DegreeFigures& figures : advice.Degrees)
        if (figures.LeaveOneOut <= limit) {
            advice.Recommended = figures.Degree;
            break;
        }
    return advice;
}

} // namespace CurveStandardSpace
