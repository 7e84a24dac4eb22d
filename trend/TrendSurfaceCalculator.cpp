/*
 * Fits a polynomial surface to one feature per well and evaluates it at map points. Analyse
 * collects the usable wells, derives the centring of X, Y and feature from their extents, fills
 * one design row per well and solves the normal equations. The coefficients go into a matrix and
 * from there into a plain cache. Evaluation reads the cache and the centrings, not the matrix, so
 * a change of the coefficients has to be followed by CacheCoefficients. Trend, residual and fit
 * measures are computed on demand from the wells' current features, so they match the surface only
 * after Analyse has run on those.
 */
#include "trend/TrendSurfaceCalculator.h"

#include <array>
#include <climits>
#include <cmath>
#include <utility>

#include "engine/Common.h"

using namespace host;

namespace CurveStandardSpace {

namespace {

// Sum over the terms of degree N of c[j] * u^(k-m) * v^m, in term order, with the powers
// taken from tables: the evaluation per pixel of the dialog's degrees.
template <int N>
double SumTerms(const double* c, double u, double v)
{
    double up[N + 1];
    double vp[N + 1];
    up[0] = vp[0] = 1.0;
    for (int k = 1; k <= N; ++k) {
        up[k] = up[k - 1] * u;
        vp[k] = vp[k - 1] * v;
    }
    double s = 0.0;
    // The index runs on across the groups and has to follow the numbering of TermPowers, by which
    // Analyse lays out the design columns. Another order would pair coefficients with the wrong
    // terms.
    int j = 0;
    for (int k = 0; k <= N; ++k)
        for (int m = 0; m <= k; ++m, ++j)
            s += c[j] * (up[k - m] * vp[m]);
    return s;
}

template <int... N>
constexpr auto MakeTermSums(std::integer_sequence<int, N...>)
{
    return std::array<double (*)(const double*, double, double), sizeof...(N)>{&SumTerms<N>...};
}

// The + 1 makes room for degree 0, so entry N serves degree N and kUnrolledDegree is the last
// valid index.
constexpr auto kTermSums = MakeTermSums(std::make_integer_sequence<int, CTrendSurfaceCalculator::kUnrolledDegree + 1>());

// The two tests are independent because the bounds start crossed and the first value has to set
// both. A NaN fails both comparisons and changes nothing.
void Widen(double value, double& minimum, double& maximum)
{
    if (value < minimum)
        minimum = value;
    if (value > maximum)
        maximum = value;
}

} // namespace

void CTrendSurfaceCalculator::Centring::Fit(double minimum, double maximum)
{
    Origin = minimum;
    // Half the extent puts the centred quantity onto [-1, 1]. An empty extent keeps the
    // scale 1, so every centred value is exactly 0 (and equal X still fails the fit).
    const double half = (maximum - minimum) * 0.5;
    Scale = half > 0.0 ? half : 1.0;
    // For 1000 to 3000 the scale is 1000 and the offset -1, so 1000 maps to 0 - 1 = -1 and 3000 to
    // 2 - 1 = 1.
    Offset = (minimum - maximum) * 0.5 / Scale;
}

CTrendSurfaceCalculator::CTrendSurfaceCalculator()
    : factory_(std::make_unique<CMatrixFactory>())
{
    MinValue = MaxValue = MinFrequency = MaxFrequency = kMissingValue;
    coefficients_.reset(factory_->CreateMatrix());
    values_.reset(factory_->CreateMatrix());
    design_.reset(factory_->CreateMatrix());
    // Has to follow the creation of coefficients_, which SetDegree sizes and fills. The degree 2
    // replaces the member's initial 1.
    SetDegree(2);
}

CTrendSurfaceCalculator::~CTrendSurfaceCalculator() = default;

int CTrendSurfaceCalculator::GetTermCount(int n)
{
    if (n < 0)
        return 0;
    // The product is formed in long long because it can exceed an int; it fits even for the
    // largest n. For n = 3 it gives 4 * 5 / 2 = 10.
    const long long count = (static_cast<long long>(n) + 1) * (static_cast<long long>(n) + 2) / 2;
    return count > INT_MAX ? INT_MAX : static_cast<int>(count);
}

// Finds the first group k whose running term count exceeds j; the place within that group is the
// power of Y. For j = 4 the counts are 1, 3 and 6, so k = 2, m = 4 - 3 = 1 and both powers are 1.
// An index outside the terms leaves both powers at 0, like the constant term.
void CTrendSurfaceCalculator::TermPowers(int n, int j, int& powerX, int& powerY)
{
    powerX = powerY = 0;
    for (int k = 0; k <= n; ++k) {
        if (j < GetTermCount(k)) {
            if (k == 0)
                return;
            const int m = j - GetTermCount(k - 1);
            powerX = k - m;
            powerY = m;
            return;
        }
    }
}

int CTrendSurfaceCalculator::GetTermPowerX(int n, int j)
{
    int px = 0;
    int py = 0;
    TermPowers(n, j, px, py);
    return px;
}

int CTrendSurfaceCalculator::GetTermPowerY(int n, int j)
{
    int px = 0;
    int py = 0;
    TermPowers(n, j, px, py);
    return py;
}

// Serves both the design rows and the evaluation of higher degrees, which keeps their term
// numbering the same.
double CTrendSurfaceCalculator::GetTermValue(double u, double v, int j, int n)
{
    int px = 0;
    int py = 0;
    TermPowers(n, j, px, py);
    return PowerBySquaring(u, px) * PowerBySquaring(v, py);
}

void CTrendSurfaceCalculator::SetDegree(int n)
{
    // The centrings and the fitted wells stay those of the last Analyse.
    degree_ = n;
    const int t = GetTermCount(n);
    if (coefficients_ != nullptr && coefficients_->Init(t, 1) == 1) {
        // After an earlier fit, all-zero coefficients evaluate to the middle of the feature
        // extent: for 10 to 30, (0 + 1) * 10 + 10 = 20.
        for (int j = 0; j < t; ++j)
            coefficients_->SetElement(j, 0, 0.0);
    } else if (coefficients_ != nullptr) {
        coefficients_->Init(0, 0);
    }
    CacheCoefficients();
}

void CTrendSurfaceCalculator::SetValueType(int type)
{
    valueType_ = type;
    for (int i = 0; i < GetWellCount(); ++i) {
        CTrendSurfaceWellCalculator* well = GetWell(i);
        // A well with a negative role keeps its former type. This passes on the setting alone: the
        // wells have to be calculated and Analyse run before the surface follows.
        if (well != nullptr && well->GetRole() >= 0)
            well->SetValueType(type);
    }
}

// An entry of another type gives null as well, so callers have to check the result.
CTrendSurfaceWellCalculator* CTrendSurfaceCalculator::GetWell(int i) const
{
    return dynamic_cast<CTrendSurfaceWellCalculator*>(GetCalculator(i));
}

void CTrendSurfaceCalculator::ClearSurface()
{
    if (coefficients_ != nullptr)
        coefficients_->Init(0, 0);
    CacheCoefficients();
}

void CTrendSurfaceCalculator::CacheCoefficients()
{
    coefficientCache_.clear();
    termSum_ = nullptr;
    if (coefficients_ == nullptr)
        return;
    const int t = coefficients_->GetNumRows();
    if (t < 1 || coefficients_->GetNumColumns() < 1)
        return;
    coefficientCache_.resize(static_cast<std::size_t>(t));
    for (int j = 0; j < t; ++j)
        coefficientCache_[static_cast<std::size_t>(j)] = coefficients_->GetElement(j, 0);
    // The unrolled sum reads exactly GetTermCount(degree_) entries, so a cache of any other size
    // must not get one. The term by term loop goes by the size of the cache instead.
    if (degree_ >= 0 && degree_ <= kUnrolledDegree && t == GetTermCount(degree_))
        termSum_ = kTermSums[static_cast<std::size_t>(degree_)];
}

void CTrendSurfaceCalculator::Analyse()
{
    double minX = kMissingValue;
    double maxX = -kMissingValue;
    double minY = kMissingValue;
    double maxY = -kMissingValue;
    minFeature_ = kMissingValue;
    maxFeature_ = -kMissingValue;
    fitted_.clear();

    for (int i = 0; i < GetWellCount(); ++i) {
        CTrendSurfaceWellCalculator* well = GetWell(i);
        if (well == nullptr || IsMissingValue(well->X()) || IsMissingValue(well->Y()))
            continue;
        // A well that keeps a position from an earlier pass widens the map even when it
        // is no longer used.
        Widen(well->X(), minX, maxX);
        Widen(well->Y(), minY, maxY);
        if (well->GetRole() < 0)
            continue;
        const double feature = well->GetFeatureValue();
        if (IsMissingValue(feature))
            continue;
        // The order of this list becomes the row order of values_ and design_.
        fitted_.push_back(well);
        Widen(feature, minFeature_, maxFeature_);
    }
    MinValue = minX;
    MaxValue = maxX;
    MinFrequency = minY;
    MaxFrequency = maxY;
    // The centrings have to be set before the rows below are filled, and Evaluate later uses the
    // same ones.
    x_.Fit(minX, maxX);
    y_.Fit(minY, maxY);
    value_.Fit(minFeature_, maxFeature_);

    if (coefficients_ == nullptr || values_ == nullptr || design_ == nullptr) {
        ClearSurface();
        return;
    }
    // The term count comes from the matrix, not from degree_, so after ClearSurface the pass ends
    // below until SetDegree has sized it again.
    const int t = coefficients_->GetNumRows();
    const int w = static_cast<int>(fitted_.size());
    // Degree 2 has 6 terms and needs at least 6 wells; with fewer the normal matrix cannot have
    // full rank.
    if (t < 1 || w < t || values_->Init(w, 1) != 1 || design_->Init(w, t) != 1) {
        ClearSurface();
        return;
    }
    for (int r = 0; r < w; ++r) {
        const CTrendSurfaceWellCalculator& well = *fitted_[static_cast<std::size_t>(r)];
        values_->SetElement(r, 0, value_.Centre(well.GetFeatureValue()));
        const double u = x_.Centre(well.X());
        const double v = y_.Centre(well.Y());
        for (int j = 0; j < t; ++j)
            design_->SetElement(r, j, GetTermValue(u, v, j, degree_));
    }
    if (!SolveNormalEquations()) {
        ClearSurface();
        return;
    }
    CacheCoefficients();
}

// Computes c = inverse(A' * A) * A' * z, with design_ as A, A' as its transpose and the centred
// features as z. For w wells and t terms the normal matrix is t by t and the result t by 1.
bool CTrendSurfaceCalculator::SolveNormalEquations()
{
    const std::unique_ptr<IMatrix> transposed = design_->Transpose();
    const std::unique_ptr<IMatrix> normal = *transposed * *design_;
    // The inverse replaces the matrix in place, so from here on normal holds the inverse.
    if (normal->Invert() != 1)
        return false;
    const std::unique_ptr<IMatrix> pseudoInverse = *normal * *transposed;
    *coefficients_ = *(*pseudoInverse * *values_);
    return coefficients_->GetNumRows() >= 1;
}

double CTrendSurfaceCalculator::EvaluateCentred(double u, double v) const
{
    if (termSum_ != nullptr)
        return termSum_(coefficientCache_.data(), u, v);
    double s = 0.0;
    const int t = static_cast<int>(coefficientCache_.size());
    for (int j = 0; j < t; ++j)
        s += coefficientCache_[static_cast<std::size_t>(j)] * GetTermValue(u, v, j, degree_);
    return s;
}

double CTrendSurfaceCalculator::Evaluate(double x, double y) const
{
    if (coefficientCache_.empty())
        return kMissingValue;
    // The point is centred by the wells' extents and the sum is taken back to feature units.
    // Outside those extents u or v leaves [-1, 1] and the surface is extrapolated.
    const double z = value_.Restore(EvaluateCentred(x_.Centre(x), y_.Centre(y)));
    return std::isfinite(z) ? z : kMissingValue;
}

double CTrendSurfaceCalculator::GetFeatureValue(int i) const
{
    const CTrendSurfaceWellCalculator* well = GetWell(i);
    return well != nullptr ? well->GetFeatureValue() : kMissingValue;
}

double CTrendSurfaceCalculator::GetTrendValue(int i) const
{
    const CTrendSurfaceWellCalculator* well = GetWell(i);
    // The role is not checked, so an unused well with a position gets a trend value too.
    if (well == nullptr || IsMissingValue(well->X()) || IsMissingValue(well->Y()))
        return kMissingValue;
    return Evaluate(well->X(), well->Y());
}

double CTrendSurfaceCalculator::GetResidual(int i) const
{
    const double feature = GetFeatureValue(i);
    if (IsMissingValue(feature))
        return kMissingValue;
    const double trend = GetTrendValue(i);
    if (IsMissingValue(trend))
        return kMissingValue;
    // Positive where the well lies above the surface: feature 12 over trend 10 gives 2.
    return feature - trend;
}

bool CTrendSurfaceCalculator::FitSums(double& spread, double& error) const
{
    double sum = 0.0;
    double count = 0.0;
    // Both passes use this one test, so the mean and the sums cover the same wells. It may write
    // its outputs even when it returns false, so they are used only after true.
    const auto counts = [this](int i, double& feature, double& trend) {
        const CTrendSurfaceWellCalculator* well = GetWell(i);
        if (well == nullptr || well->GetRole() < 0)
            return false;
        feature = GetFeatureValue(i);
        trend = GetTrendValue(i);
        return !IsMissingValue(feature) && !IsMissingValue(trend);
    };
    double feature = 0.0;
    double trend = 0.0;
    for (int i = 0; i < GetWellCount(); ++i) {
        if (!counts(i, feature, trend))
            continue;
        sum += feature;
        count += 1.0;
    }
    if (count == 0.0)
        return false;
    // The mean has to be known before the spread, hence the second pass. Features 10, 20, 30 with
    // trends 12, 18, 30 give mean 20, spread 200 and error 4 + 4 + 0 = 8.
    const double mean = sum / count;
    spread = 0.0;
    error = 0.0;
    for (int i = 0; i < GetWellCount(); ++i) {
        if (!counts(i, feature, trend))
            continue;
        spread += (feature - mean) * (feature - mean);
        error += (feature - trend) * (feature - trend);
    }
    return true;
}

double CTrendSurfaceCalculator::GetGoodnessOfFit() const
{
    double spread = 0.0;
    double error = 0.0;
    if (!FitSums(spread, error))
        return kMissingValue;
    // A spread of 200 and an error of 8 give sqrt(200 / 208), about 0.981.
    return std::sqrt(spread / (spread + error));
}

double CTrendSurfaceCalculator::GetRSquared() const
{
    double spread = 0.0;
    double error = 0.0;
    // Written as a negated comparison so that a NaN spread is turned away as well as zero.
    if (!FitSums(spread, error) || !(spread > 0.0))
        return kMissingValue;
    // With spread 200 and error 8 this is 0.96. It turns negative when the error exceeds the
    // spread.
    return 1.0 - error / spread;
}

} // namespace CurveStandardSpace
