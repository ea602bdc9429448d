// The theory slide show of the quiz: Trenvik.pps is kept in the repository,
// made by make_slides.sh from Trenvik.fodp. These tests catch a missing or
// broken .pps and a source that was changed without remaking the .pps.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#ifndef KVELT_THEORY_DIR
#error "KVELT_THEORY_DIR must name the folder of Trenvik.fodp and Trenvik.pps"
#endif

namespace {

const std::string kDir = KVELT_THEORY_DIR;

// A file that cannot be opened reads as an empty string, so the tests ask Exists first to tell a
// missing file from an empty one.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool Exists(const std::string& path) {
    return std::ifstream(path, std::ios::binary).good();
}

// SHA-256 (FIPS 180-4), lower-case hex.
std::string Sha256(std::string_view data) {
    static constexpr std::array<std::uint32_t, 64> k = {
        0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
        0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
        0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
        0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
        0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
        0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
        0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
        0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};
    std::array<std::uint32_t, 8> h = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                      0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    // n must stay within 1 to 31, since a shift by 32 is undefined; the calls below use 2 to 25.
    auto rotr = [](std::uint32_t x, int n) { return (x >> n) | (x << (32 - n)); };

    std::string msg(data);
    // Taken from data, not msg, because the length must not include the padding.
    const std::uint64_t bits = static_cast<std::uint64_t>(data.size()) * 8;
    // One 0x80 byte, zeros up to 56 modulo 64 and 8 length bytes fill whole blocks: the 3 bytes of
    // "abc" take 52 zeros and make 64 bytes.
    msg.push_back(static_cast<char>(0x80));
    while (msg.size() % 64 != 56) msg.push_back('\0');
    // The length goes in with its highest byte first, as do the message words below.
    for (int i = 7; i >= 0; --i) msg.push_back(static_cast<char>((bits >> (8 * i)) & 0xff));

    for (std::size_t block = 0; block < msg.size(); block += 64) {
        std::array<std::uint32_t, 64> w{};
        for (int i = 0; i < 16; ++i) {
            w[i] = 0;
            // The cast to unsigned char matters: a negative char would be sign-extended and set
            // the upper bits of the word. "abc" with its padding byte gives 0x61626380.
            for (int j = 0; j < 4; ++j)
                w[i] = (w[i] << 8) | static_cast<unsigned char>(msg[block + 4 * i + j]);
        }
        // Each new word needs those 2, 7, 15 and 16 places back, so the schedule is filled in
        // rising order. The sums wrap modulo 2^32, as the algorithm requires.
        for (int i = 16; i < 64; ++i) {
            const std::uint32_t s0 = rotr(w[i - 15], 7) ^ rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
            const std::uint32_t s1 = rotr(w[i - 2], 17) ^ rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
            w[i] = w[i - 16] + s0 + w[i - 7] + s1;
        }
        // The rounds work on copies, since h is still needed unchanged for the additions after
        // them.
        std::uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4], f = h[5], g = h[6], hh = h[7];
        for (int i = 0; i < 64; ++i) {
            const std::uint32_t t1 =
                hh + (rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25)) + ((e & f) ^ (~e & g)) + k[i] + w[i];
            const std::uint32_t t2 = (rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
            // The shift runs from the last variable to the first, so each value is read before it
            // is overwritten; t1 and t2 already hold what the old ones contributed.
            hh = g;
            g = f;
            f = e;
            e = d + t1;
            d = c;
            c = b;
            b = a;
            a = t1 + t2;
        }
        h[0] += a;
        h[1] += b;
        h[2] += c;
        h[3] += d;
        h[4] += e;
        h[5] += f;
        h[6] += g;
        h[7] += hh;
    }

    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    // Going from the top four bits down keeps leading zeros, so the digest has 64 digits whatever
    // its value.
    for (std::uint32_t word : h)
        for (int shift = 28; shift >= 0; shift -= 4) out.push_back(hex[(word >> shift) & 0xf]);
    return out;
}

// Lets the recorded digest end in a newline; blanks in front are kept and would fail the
// comparison.
std::string Trimmed(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
    return s;
}

// Checks the hash on its own, so that a mismatch in PpsWasMadeFromTheCurrentSource points to the
// files and not to Sha256.
TEST(Sha256, MatchesPublishedDigests) {
    EXPECT_EQ(Sha256(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Sha256("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // 56 bytes: the padding spills into a second block.
    EXPECT_EQ(Sha256("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    // 1000 bytes are 15 full blocks and 40 bytes more, so the state is carried through 16 blocks.
    EXPECT_EQ(Sha256(std::string(1000, 'a')),
              "41edece42d63e8d9bf515a9ba6932e1c20cbc9f5a5d134645adb5db1b9737ea3");
}

TEST(TheorySlides, PpsIsAPowerPoint97SlideShow) {
    const std::string path = kDir + "/Trenvik.pps";
    ASSERT_TRUE(Exists(path)) << path << " is missing; run make_slides.sh";
    const std::string pps = ReadFile(path);
    // At least 4096 bytes; ASSERT stops here, before the content checks add failures of their own.
    ASSERT_GE(pps.size(), 512u * 8) << path << " is too short to hold a slide show";

    static constexpr unsigned char kOle2[] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    EXPECT_EQ(pps.substr(0, sizeof kOle2), std::string(std::begin(kOle2), std::end(kOle2)))
        << path << " is not an OLE2 compound document";

    // A PowerPoint 97-2003 file keeps its slides in the stream "PowerPoint Document",
    // whose name is stored in UTF-16LE in the compound document's directory.
    std::string stream;
    // For ASCII, UTF-16LE is the character followed by a zero byte, so the 19 characters become 38
    // bytes. The string_view leaves out the literal's own terminator.
    for (char c : std::string_view("PowerPoint Document")) {
        stream.push_back(c);
        stream.push_back('\0');
    }
    EXPECT_NE(pps.find(stream), std::string::npos) << path << " holds no PowerPoint document";
}

TEST(TheorySlides, PpsWasMadeFromTheCurrentSource) {
    const std::string source = kDir + "/Trenvik.fodp";
    const std::string record = kDir + "/Trenvik.fodp.sha256";
    ASSERT_TRUE(Exists(source)) << source << " is missing";
    ASSERT_TRUE(Exists(record)) << record << " is missing; run make_slides.sh";

    const std::string fodp = ReadFile(source);
    ASSERT_NE(fodp.find("application/vnd.oasis.opendocument.presentation"), std::string::npos)
        << source << " is not a flat OpenDocument presentation";
    // The hash covers raw bytes, so even a change of formatting or line ends in the source calls
    // for a new .pps. The record must hold the bare digest in lower case, with no file name after
    // it.
    EXPECT_EQ(Sha256(fodp), Trimmed(ReadFile(record)))
        << source << " changed after Trenvik.pps was made; run make_slides.sh";
}

}  // namespace
