#include "host/runs/Sha256.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

using namespace host;

namespace {

std::string RandomBytes(std::size_t size, std::mt19937& random)
{
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = static_cast<char>(random());
    return bytes;
}

TEST(Sha256, KnownDigests)
{
    EXPECT_EQ(Sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    const auto both = Sha256HexOfBoth("abc", "");
    EXPECT_EQ(both[0], "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(both[1], "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

// Side by side, each digest is the one of its message alone: lengths on both sides of the
// block and padding edges, and either message the longer one.
TEST(Sha256, BothAreTheDigestsOfEachAlone)
{
    std::mt19937 random(20270104);
    const std::size_t edges[] = {0, 1, 55, 56, 57, 63, 64, 65, 119, 120, 127, 128, 129, 1000, 4096, 100003};
    for (const std::size_t firstSize : edges)
        for (const std::size_t secondSize : edges) {
            const std::string first = RandomBytes(firstSize, random);
            const std::string second = RandomBytes(secondSize, random);
            const auto both = Sha256HexOfBoth(first, second);
            EXPECT_EQ(both[0], Sha256Hex(first)) << firstSize << " beside " << secondSize;
            EXPECT_EQ(both[1], Sha256Hex(second)) << secondSize << " beside " << firstSize;
        }
}

} // namespace
