/*
 * Defines out of line the defaulted destructors of the drawing interfaces.
 */
#include "host/draw/DeviceContext.h"
#include "host/draw/PictureMaker.h"

namespace host {

IBitmap::~IBitmap() = default;
IDeviceContext::~IDeviceContext() = default;

IPictureMaker::~IPictureMaker() = default;

} // namespace host
