/*
 * Builds the version text from the CGAL headers' compile-time version string.
 */
#include "host/tin/TinLibrary.h"

#include <CGAL/version.h>

namespace host {

std::string TinLibraryVersion()
{
    return std::string("CGAL ") + CGAL_VERSION_STR;
}

} // namespace host
