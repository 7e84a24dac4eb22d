/*
 * Gives the drawing interfaces' virtual destructors their out-of-line definitions.
 */
#include "host/draw/DeviceContext.h"
#include "host/draw/PictureMaker.h"

IBitmap::~IBitmap() = default;
IDeviceContext::~IDeviceContext() = default;

IPictureMaker::~IPictureMaker() = default;
