#pragma once
// Pictures painted off screen and encoded as PNG, for files that carry their pictures
// inline. Only a toolkit that draws raster images provides one; the module asks for it
// through the toolkit and does without when there is none.
#include <functional>
#include <string>

#include "host/draw/DeviceContext.h"

namespace host {

class IPictureMaker {
public:
    virtual ~IPictureMaker();
    // What paint draws into a white width x height picture, as PNG bytes; false with the
    // reason when no such picture can be made.
    virtual bool Png(int width, int height, const std::function<void(IDeviceContext&)>& paint, std::string& png,
                     std::string& error) = 0;
};

} // namespace host
