/*
 * Hashes one message through OpenSSL, or two at once with the processor's SHA instructions on
 * x86-64 when it has them. In the paired path, the blocks both messages have go through the
 * two-lane Compress, the longer message's remaining blocks follow through CompressOne, and
 * FinishedHex pads and prints each tail. Each message's progress lives in its own Sha256State, so
 * its blocks must be fed in order, and finishing comes last because it overwrites that state.
 */
#include "host/runs/Sha256.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace host {

namespace {

// The high half of each byte comes first, so 0xAF gives "af" and the text is twice as long as the
// digest.
std::string HexOf(const unsigned char* digest, std::size_t length)
{
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    text.reserve(2 * length);
    for (std::size_t i = 0; i < length; ++i) {
        text += kHex[digest[i] >> 4];
        text += kHex[digest[i] & 0xF];
    }
    return text;
}

#if defined(__x86_64__)

constexpr std::size_t kBlockBytes = 64;

// Aligned to 16 bytes because Compress reads four constants at a time with an aligned load.
alignas(16) constexpr std::uint32_t kRoundConstants[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// The eight working words a to h in order, starting at the standard's initial value and holding
// the running hash between calls of Compress.
struct Sha256State {
    std::uint32_t words[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                              0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
};

// `blocks` 64-byte blocks of each of N messages, in step: the rounds of one message are
// a chain, and the others' rounds fill its waits.
template <int N>
__attribute__((target("sha,sse4.1"))) void Compress(Sha256State* const* states, const unsigned char* const* data,
                                                    std::size_t blocks)
{
    // SHA-256 reads its words big-endian; this mask reverses the bytes within each 32-bit word and
    // leaves the order of the words alone.
    const __m128i byteSwap = _mm_set_epi64x(0x0c0d0e0f08090a0bLL, 0x0405060700010203LL);
    // The instructions keep the state as the word pairs ABEF and CDGH.
    __m128i abef[N];
    __m128i cdgh[N];
    for (int n = 0; n < N; ++n) {
        const __m128i* words = reinterpret_cast<const __m128i*>(states[n]->words);
        const __m128i cdab = _mm_shuffle_epi32(_mm_loadu_si128(words), 0xB1);
        const __m128i efgh = _mm_shuffle_epi32(_mm_loadu_si128(words + 1), 0x1B);
        abef[n] = _mm_alignr_epi8(cdab, efgh, 8);
        cdgh[n] = _mm_blend_epi16(efgh, cdab, 0xF0);
    }
    for (std::size_t b = 0; b < blocks; ++b) {
        __m128i startAbef[N];
        __m128i startCdgh[N];
        __m128i schedule[N][4]; // four words of the message schedule each, as a ring
        for (int n = 0; n < N; ++n) {
            startAbef[n] = abef[n];
            startCdgh[n] = cdgh[n];
            const __m128i* block = reinterpret_cast<const __m128i*>(data[n] + b * kBlockBytes);
            // The first 16 schedule words are the block itself; later ones overwrite them four at
            // a time.
            for (int i = 0; i < 4; ++i)
                schedule[n][i] = _mm_shuffle_epi8(_mm_loadu_si128(block + i), byteSwap);
        }
#pragma GCC unroll 16
        for (int group = 0; group < 16; ++group) { // four rounds a group
            const __m128i constants = _mm_load_si128(reinterpret_cast<const __m128i*>(kRoundConstants + 4 * group));
#pragma GCC unroll 4
            for (int n = 0; n < N; ++n) {
                __m128i& current = schedule[n][group & 3];
                __m128i& next = schedule[n][(group + 1) & 3];
                __m128i& previous = schedule[n][(group + 3) & 3];
                __m128i message = _mm_add_epi32(current, constants);
                // One instruction does two rounds and returns the new ABEF, while the old ABEF
                // serves as the new CDGH. The two variables therefore swap roles here, and the
                // second call below swaps them back.
                cdgh[n] = _mm_sha256rnds2_epu32(cdgh[n], abef[n], message);
                // Group 3 makes words 16 to 19 for group 4, and group 14 makes words 60 to 63 for
                // group 15, the last. The shifted pair supplies the words seven places back, so
                // previous must be read here before the step at the end of the loop changes it.
                if (group >= 3 && group <= 14) {
                    next = _mm_add_epi32(next, _mm_alignr_epi8(current, previous, 4));
                    next = _mm_sha256msg2_epu32(next, current);
                }
                // Moves the upper two words down, since the round instruction takes its two inputs
                // from the low half.
                message = _mm_shuffle_epi32(message, 0x0E);
                abef[n] = _mm_sha256rnds2_epu32(abef[n], cdgh[n], message);
                // Starts the words needed two groups later: group 1 prepares words 0 to 3, which
                // group 3 completes as 16 to 19. After group 12 no further words are needed.
                if (group >= 1 && group <= 12)
                    previous = _mm_sha256msg1_epu32(previous, current);
            }
        }
        // Each block's result is added to the state it began with, which chains the blocks.
        for (int n = 0; n < N; ++n) {
            abef[n] = _mm_add_epi32(abef[n], startAbef[n]);
            cdgh[n] = _mm_add_epi32(cdgh[n], startCdgh[n]);
        }
    }
    // Undoes the pairing, so that the state is stored as a to h again and a later call can go on
    // from it.
    for (int n = 0; n < N; ++n) {
        const __m128i feba = _mm_shuffle_epi32(abef[n], 0x1B);
        const __m128i dchg = _mm_shuffle_epi32(cdgh[n], 0xB1);
        __m128i* words = reinterpret_cast<__m128i*>(states[n]->words);
        _mm_storeu_si128(words, _mm_blend_epi16(feba, dchg, 0xF0));
        _mm_storeu_si128(words + 1, _mm_alignr_epi8(dchg, feba, 8));
    }
}

// With zero blocks the state stays as it was, so callers need not test for an empty remainder.
void CompressOne(Sha256State& state, const unsigned char* data, std::size_t blocks)
{
    Sha256State* states[] = {&state};
    const unsigned char* starts[] = {data};
    Compress<1>(states, starts, blocks);
}

// The message's last part block, its end mark and its length in bits; the full blocks
// before it are in state already.
std::string FinishedHex(Sha256State& state, std::string_view message)
{
    const std::size_t whole = message.size() / kBlockBytes * kBlockBytes;
    const std::size_t rest = message.size() - whole;
    unsigned char tail[2 * kBlockBytes] = {};
    std::memcpy(tail, message.data() + whole, rest);
    tail[rest] = 0x80;
    // The end mark and the 8 length bytes need 9 bytes after the rest: 55 left over still fit one
    // block, 56 take two.
    const std::size_t tailBytes = rest + 1 + 8 <= kBlockBytes ? kBlockBytes : 2 * kBlockBytes;
    const std::uint64_t bits = static_cast<std::uint64_t>(message.size()) * 8;
    // The length is written big-endian at the very end: a 3-byte message has 24 bits, so the last
    // byte is 24 and the seven before it are 0.
    for (int i = 0; i < 8; ++i)
        tail[tailBytes - 1 - i] = static_cast<unsigned char>(bits >> (8 * i));
    CompressOne(state, tail, tailBytes / kBlockBytes);
    unsigned char digest[32];
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 4; ++j)
            digest[4 * i + j] = static_cast<unsigned char>(state.words[i] >> (24 - 8 * j));
    return HexOf(digest, sizeof digest);
}

// Compress is built for both instruction sets and must not run without them; the processor is
// asked once and the answer kept.
bool HasShaInstructions()
{
    static const bool has = __builtin_cpu_supports("sha") && __builtin_cpu_supports("sse4.1");
    return has;
}

#endif

} // namespace

std::string Sha256Hex(std::string_view bytes)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr);
    return HexOf(digest, length);
}

std::array<std::string, 2> Sha256HexOfBoth(std::string_view first, std::string_view second)
{
#if defined(__x86_64__)
    if (HasShaInstructions()) {
        Sha256State firstState;
        Sha256State secondState;
        const auto* firstBytes = reinterpret_cast<const unsigned char*>(first.data());
        const auto* secondBytes = reinterpret_cast<const unsigned char*>(second.data());
        const std::size_t firstBlocks = first.size() / kBlockBytes;
        const std::size_t secondBlocks = second.size() / kBlockBytes;
        // For 200 and 1000 bytes there are 3 and 15 full blocks: 3 go in step, 12 of the second
        // alone, and tails of 8 and 40 bytes remain for FinishedHex.
        const std::size_t together = std::min(firstBlocks, secondBlocks);
        Sha256State* states[] = {&firstState, &secondState};
        const unsigned char* starts[] = {firstBytes, secondBytes};
        Compress<2>(states, starts, together);
        CompressOne(firstState, firstBytes + together * kBlockBytes, firstBlocks - together);
        CompressOne(secondState, secondBytes + together * kBlockBytes, secondBlocks - together);
        return {FinishedHex(firstState, first), FinishedHex(secondState, second)};
    }
#endif
    return {Sha256Hex(first), Sha256Hex(second)};
}

} // namespace host
