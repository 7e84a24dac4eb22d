// Another program of the host using what the module exports: the helpers, the matrix
// library and the axis classes.
#include "charts/AxisAlgorithm.h"
#include "engine/Common.h"
#include "matrix/Matrix.h"

#include <cmath>
#include <cstdio>

int main()
{
    const bool helpers = CCommon::Round(2.5, 0) == 3.0 && CCommon::GetFileNameInsureExt("t", "xls") == "t.xls";

    const double values[] = {4, 7, 2, 6};
    CurveStandardSpace::CMatrix a(2, 2, values);
    CurveStandardSpace::CMatrix inverse(a);
    const bool inverted = inverse.InvertGaussJordan() == 1;
    const CurveStandardSpace::CMatrix product = a * inverse;
    const bool matrix = inverted && std::fabs(product.GetElement(0, 0) - 1.0) < 1e-12 &&
                        std::fabs(product.GetElement(0, 1)) < 1e-12;

    ChartGraphDraw::LineAlgorithm axis;
    axis.SetAxisValue(0, 300, 0.0, 30.0);
    const bool axes = axis.TranslateValue(15.0) == 150;

    std::printf("helpers %d matrix %d axes %d\n", helpers, matrix, axes);
    return helpers && matrix && axes ? 0 : 1;
}
