#include "host/draw/DeviceContext.h"

IBitmap::~IBitmap() = default;
IDeviceContext::~IDeviceContext() = default;
