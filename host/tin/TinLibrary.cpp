/*
 * Builds the string from the version macro of CGAL's own header.
 */
#include "host/tin/TinLibrary.h"

#include <CGAL/version.h>

std::string TinLibraryVersion()
{
    return std::string("CGAL ") + CGAL_VERSION_STR;
}
