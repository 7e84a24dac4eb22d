#pragma once
// The method's dialog as its template lays it out: the size of its picture area and the
// method's name in its title, so that the package's pictures and report match the dialog's.
#include <string>

#include "host/draw/Geometry.h"

namespace host {
struct DialogTemplate;
} // namespace host

namespace pycurvestd {

// histogram, meanvar, twopoint or trend; another method gets the histogram's.
const host::DialogTemplate& MethodTemplate(const std::string& method);
// The picture area's size in pixels; none when the template has no picture area.
host::CSize MethodPictureSize(const std::string& method);
// The method's name as the dialog's title ends: "直方图法".
std::string MethodTitle(const std::string& method);

} // namespace pycurvestd
