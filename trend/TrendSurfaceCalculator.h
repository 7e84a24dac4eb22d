#pragma once
// A polynomial trend surface z = P(x, y), fitted by least squares to one feature value
// per well at the wells' map positions.
//
// Terms are grouped by total power k = 0..n; group k starts at index k(k+1)/2 and runs
// from x^k down to y^k: 1, x, y, x², xy, y², x³, ...
//
// Positions and values are centred onto [-1, 1] over their extents before the fit, so
// that the entries of the normal equations stay of the order of the well count whatever
// the map's units and origin. After a fit the inherited MinValue/MaxValue hold the X extent of the
// wells and MinFrequency/MaxFrequency their Y extent.
#include <memory>
#include <vector>

#include "engine/CalculatorManager.h"
#include "matrix/IMatrix.h"
#include "matrix/MatrixFactory.h"
#include "trend/TrendSurfaceWellCalculator.h"

namespace CurveStandardSpace {

class CTrendSurfaceCalculator : public CCalculatorManager {
public:
    CTrendSurfaceCalculator();
    ~CTrendSurfaceCalculator() override;

    // The fit over every well with a position, a role of 0 or more and a feature value.
    // Fewer such wells than terms, or singular normal equations, leave no surface.
    void Analyse() override;

    // Stores the degree and resets the surface to all-zero coefficients.
    void SetDegree(int n);
    int GetDegree() const { return degree_; }
    // Stores the type and hands it to every used well.
    void SetValueType(int type);
    int GetValueType() const { return valueType_; }

    // False after a fit that failed; SetDegree gives all-zero coefficients again.
    bool HasCoefficients() const { return !coefficientCache_.empty(); }
    // Trend value at a map point; kMissingValue without coefficients, and for what is
    // no number (the all-zero coefficients before the first fit). Allocates nothing.
    double Evaluate(double x, double y) const;

    // The well calculator at position i of the list, or null.
    CTrendSurfaceWellCalculator* GetWell(int i) const;
    double GetFeatureValue(int i) const;
    double GetTrendValue(int i) const;
    double GetResidual(int i) const;
    // sqrt(SF / (SF + SE)) over the used wells with a feature and a trend value, SF the
    // spread of the features about their mean and SE the squared residuals.
    double GetGoodnessOfFit() const;
    // The coefficient of determination 1 - SE / SF over the same wells; missing without
    // any, or when the features do not spread.
    double GetRSquared() const;

    double GetMinX() const { return MinValue; }
    double GetMaxX() const { return MaxValue; }
    double GetMinY() const { return MinFrequency; }
    double GetMaxY() const { return MaxFrequency; }
    // The wells that entered the last fit, in list order.
    const std::vector<CTrendSurfaceWellCalculator*>& GetFittedWells() const { return fitted_; }
    const IMatrix& GetCoefficients() const { return *coefficients_; }

    // (n+1)(n+2)/2 for n >= 0 (saturating at the largest int), 0 for a negative n.
    static int GetTermCount(int n);
    static int GetTermPowerX(int n, int j);
    static int GetTermPowerY(int n, int j);
    static double GetTermValue(double u, double v, int j, int n);

    // Degrees up to this one (the dialog's) are evaluated by code made for each degree;
    // higher ones term by term.
    static constexpr int kUnrolledDegree = 10;

private:
    // origin, offset and scale of one centred quantity: q' = (q - origin) / scale + offset.
    struct Centring {
        double Origin = host::kMissingValue;
        double Offset = host::kMissingValue;
        double Scale = host::kMissingValue;

        void Fit(double minimum, double maximum);
        double Centre(double q) const { return (q - Origin) / Scale + Offset; }
        double Restore(double c) const { return (c - Offset) * Scale + Origin; }
    };

    static void TermPowers(int n, int j, int& powerX, int& powerY);
    // SF and SE of the goodness of fit; false without a used well that has both values.
    bool FitSums(double& spread, double& error) const;
    void ClearSurface();
    void CacheCoefficients();
    bool SolveNormalEquations();
    double EvaluateCentred(double u, double v) const;

    int degree_ = 1;
    std::unique_ptr<CMatrixFactory> factory_;
    std::unique_ptr<IMatrix> coefficients_;
    std::unique_ptr<IMatrix> values_;
    std::unique_ptr<IMatrix> design_;
    double minFeature_ = host::kMissingValue;
    double maxFeature_ = host::kMissingValue;
    std::vector<CTrendSurfaceWellCalculator*> fitted_;
    int valueType_ = kFeatureMean;
    Centring x_;
    Centring y_;
    Centring value_;
    // The coefficients as a plain array, for evaluation per pixel, and the evaluation
    // made for the degree (null: term by term).
    std::vector<double> coefficientCache_;
    double (*termSum_)(const double*, double, double) = nullptr;
};

} // namespace CurveStandardSpace
