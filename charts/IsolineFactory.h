#pragma once
// Makes isoline objects, so that the map depends only on the interface.
#include <memory>

#include "charts/Isoline.h"

namespace CurveStandardSpace {

class IIsolineFactory {
public:
    // Virtual so that an owner holding the interface frees the concrete factory soundly.
    virtual ~IIsolineFactory();
    virtual std::unique_ptr<IIsoline> CreateIsoline() = 0;
};

class CIsolineFactory final : public IIsolineFactory {
public:
    std::unique_ptr<IIsoline> CreateIsoline() override;
};

} // namespace CurveStandardSpace
