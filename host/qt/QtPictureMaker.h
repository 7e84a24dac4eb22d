#pragma once
// Pictures painted with QPainter into raster images and encoded as PNG.
#include "host/draw/PictureMaker.h"

namespace host {

class CQtPictureMaker final : public IPictureMaker {
public:
    bool Png(int width, int height, const std::function<void(IDeviceContext&)>& paint, std::string& png,
             std::string& error) override;
};

} // namespace host
