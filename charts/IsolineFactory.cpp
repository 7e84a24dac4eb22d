/*
 * Hands out a new isoline object per call, owned by the caller.
 */
#include "charts/IsolineFactory.h"

namespace CurveStandardSpace {

IIsolineFactory::~IIsolineFactory() = default;

std::unique_ptr<IIsoline> CIsolineFactory::CreateIsoline()
{
    return std::make_unique<CIsoline>();
}

} // namespace CurveStandardSpace
