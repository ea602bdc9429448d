/*
 * Compares the picture in three quiz windows with the JPEG it was made from. Each JPEG is decoded
 * twice, by forms::Picture and by libjpeg-turbo's accurate method: the shown pixels must equal the
 * first and stay near the second.
 */
#include "quiz/app/frame.h"

#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "forms/controls.h"
#include "forms/picture.h"
#include "quiz/testing/answers.h"

namespace quiz {
namespace {

// A file that cannot be opened yields an empty string, not an error here.
std::string ReadJpeg(const std::string& name) {
    std::ifstream file(std::string(KVELT_QUIZ_APP_DIR) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The JPEG decoded the slow, exact way, as 0xAARRGGBB.
std::vector<std::uint32_t> AccurateDecoding(const std::string& jpeg, int width, int height) {
    // One 32-bit word per pixel, hence the pitch of width * 4 below. BGRA bytes read as 0xAARRGGBB
    // on a little-endian machine.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    tjhandle h = tjInitDecompress();
    EXPECT_EQ(tjDecompress2(h, reinterpret_cast<const unsigned char*>(jpeg.data()), jpeg.size(),
                            reinterpret_cast<unsigned char*>(pixels.data()), width, width * 4, height,
                            TJPF_BGRA, TJFLAG_ACCURATEDCT),
              0);
    tjDestroy(h);
    return pixels;
}

// Compares blue, green and red and skips alpha: 0xff102030 against 0xff122033 gives 3.
int LargestChannelDifference(std::uint32_t a, std::uint32_t b) {
    int largest = 0;
    for (int shift : {0, 8, 16})
        largest = std::max(largest, std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)));
    return largest;
}

// The windows show pixels made from their JPEGs as the quiz builds: they must be those JPEGs as
// the program decodes them, and as close to an exact decoding as the program's fast one is.
TEST(PreparedPicturesTest, EachWindowShowsItsOwnJpeg) {
    testing::QuizFixture quiz;
    const struct {
        const char* window;
        const char* jpeg;
    } cases[] = {{"TForm1", "title.jpg"}, {"TForm98", "background.jpg"}, {"TForm2", "background.jpg"}};
    // Both background windows are listed because each sets up its own Image1.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        forms::Form* form = quiz.app->FindForm(c.window);
        ASSERT_NE(form, nullptr);
        const forms::Picture* shown = form->FindAs<forms::Image>("Image1")->GetPicture();
        ASSERT_NE(shown, nullptr);
        const std::string jpeg = ReadJpeg(c.jpeg);
        const auto decoded = forms::Picture::Decode(jpeg);
        // Sizes must match first, because the exact decoding is made with the shown size.
        ASSERT_EQ(shown->Width(), decoded->Width());
        ASSERT_EQ(shown->Height(), decoded->Height());
        const std::vector<std::uint32_t> pixels = forms::testing::Pixels(*shown);
        // EXPECT_TRUE on the comparison keeps a failure from printing the pixel vectors.
        EXPECT_TRUE(pixels == forms::testing::Pixels(*decoded));
        const std::vector<std::uint32_t> exact = AccurateDecoding(jpeg, shown->Width(), shown->Height());
        int largest = 0;
        for (std::size_t i = 0; i < pixels.size(); ++i)
            largest = std::max(largest, LargestChannelDifference(pixels[i], exact[i]));
        // A channel may be off by up to 8 of 255.
        EXPECT_LE(largest, 8);
        // Alpha is checked apart, since the channel difference ignores it: each pixel must be
        // opaque.
        EXPECT_TRUE(
            std::all_of(pixels.begin(), pixels.end(), [](std::uint32_t p) { return p >> 24 == 0xff; }));
    }
}

}  // namespace
}  // namespace quiz
