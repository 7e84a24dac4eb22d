/*
 * Checks the name of the world file that places a picture on a map, and its six lines.
 */
#include "host/WorldFile.h"

#include <gtest/gtest.h>

using namespace host;

TEST(WorldFile, SitsBesideThePictureUnderItsGisName)
{
    const struct {
        const char* picture;
        const char* world;
    } cases[] = {{"map.bmp", "map.bpw"}, {"out/map.png", "out/map.pgw"}, {"MAP.PNG", "MAP.PGW"}, {"map.tiff", "map.tfw"}};
    for (const auto& c : cases)
        EXPECT_EQ(WorldFilePathOf(c.picture), std::filesystem::path(c.world)) << c.picture;
}

TEST(WorldFile, SixLinesOfPlainNumbers)
{
    const WorldFileGeometry geometry{0.5, 479649.71, 3984392.03};
    // The pixel size appears twice, negated for the rows because they run downwards while
    // northings grow upwards.
    EXPECT_EQ(WorldFileText(geometry), "0.5\n0\n0\n-0.5\n479649.71\n3984392.03\n");
}
