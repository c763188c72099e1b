/*
 * Checks the image decoder on generated and deliberately damaged PNG and JPEG bytes. Whole
 * pictures must come out as RGBA of the expected size and colour, also when a target box asks for
 * a reduction. Broken, oversized or cut-off input must be refused, with the output image left
 * empty. Calls without a reduction go through a small wrapper that takes a string; the others call
 * the decoder directly.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/ImageDecode.h"
#include "support/TestPng.h"

namespace {

using sw::DecodeImage;
using sw::Image;

// The defaults accept up to 2048 pixels a side, and the refusal table passes lower ones. why may
// be null, as in the truncation test.
bool Decode(const std::string& bytes, Image& out, std::string* why, int maxW = 2048, int maxH = 2048) {
    return DecodeImage(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), out, why, maxW,
                       maxH);
}

std::string Noise(std::size_t n, unsigned seed) {
    // The standard fixes the output of mt19937 for a given seed, so a failing noise case repeats
    // with the same bytes.
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(rng() & 0xFF);
    return s;
}

// Replaces the frame size in the first SOF0 segment of a JPEG.
std::string ForgeJpegSize(std::string jpg, unsigned w, unsigned h) {
    std::size_t sof = jpg.find("\xFF\xC0");
    // After the two marker bytes come a two-byte length and one byte of precision, so the height
    // starts at offset 5 and the width at 7, both high byte first. For example, 30000 is 0x7530
    // and is stored as 0x75, 0x30.
    jpg[sof + 5] = static_cast<char>(h >> 8);
    jpg[sof + 6] = static_cast<char>(h & 0xFF);
    jpg[sof + 7] = static_cast<char>(w >> 8);
    jpg[sof + 8] = static_cast<char>(w & 0xFF);
    return jpg;
}

TEST(ImageDecode, DecodesPngAndJpegToRgba) {
    Image png;
    std::string why;
    ASSERT_TRUE(Decode(sw::test::MakePng(5, 3, 0x11223344u), png, &why)) << why;
    EXPECT_EQ(png.width, 5);
    EXPECT_EQ(png.height, 3);
    ASSERT_EQ(png.rgba.size(), 5u * 3u * 4u);
    // The test colour is packed as 0xRRGGBBAA, so 0x11223344 must come out as the bytes 11, 22,
    // 33, 44.
    EXPECT_EQ(png.rgba[0], 0x11);
    EXPECT_EQ(png.rgba[1], 0x22);
    EXPECT_EQ(png.rgba[2], 0x33);
    EXPECT_EQ(png.rgba[3], 0x44);
    EXPECT_EQ(png.rgba.back(), 0x44);

    Image jpg;
    ASSERT_TRUE(Decode(sw::test::SmallJpeg(), jpg, &why)) << why;
    EXPECT_EQ(jpg.width, 8);
    EXPECT_EQ(jpg.height, 4);
    ASSERT_EQ(jpg.rgba.size(), 8u * 4u * 4u);
    EXPECT_GT(jpg.rgba[0], 150);  // dark red, within what the lossy coding keeps
    EXPECT_LT(jpg.rgba[1], 90);
    EXPECT_EQ(jpg.rgba[3], 255);

    // Exactly at the limit is allowed.
    Image edge;
    EXPECT_TRUE(Decode(sw::test::MakePng(32, 16, 0xFFFFFFFFu), edge, &why, 32, 16)) << why;
}

TEST(ImageDecode, ALargePictureComesOutAtTheSizeItIsDrawnAt) {
    struct Case {
        const char* what;
        std::string bytes;
        int fit, w, h;
    };
    // Proportions are kept inside a square of fit pixels: 2048x1024 into 160 gives 160x80, and
    // 512x2048 into 100 gives 25x100. A smaller picture is not enlarged, and fit 0 asks for no
    // reduction. Going from 1000 to 333 is not a whole-number ratio.
    const Case cases[] = {
        {"square", sw::test::MakeHalvesPng(2048, 2048, 0xFF0000, 0x0000FF), 160, 160, 160},
        {"wide", sw::test::MakeHalvesPng(2048, 1024, 0xFF0000, 0x0000FF), 160, 160, 80},
        {"tall", sw::test::MakeHalvesPng(512, 2048, 0xFF0000, 0x0000FF), 100, 25, 100},
        {"smaller than the tile", sw::test::MakeHalvesPng(64, 32, 0xFF0000, 0x0000FF), 160, 64, 32},
        {"no size asked", sw::test::MakeHalvesPng(2048, 16, 0xFF0000, 0x0000FF), 0, 2048, 16},
        {"odd reduction", sw::test::MakeHalvesPng(1000, 1000, 0xFF0000, 0x0000FF), 333, 333, 333},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Image img;
        std::string why;
        ASSERT_TRUE(DecodeImage(reinterpret_cast<const std::uint8_t*>(c.bytes.data()), c.bytes.size(), img,
                                &why, 2048, 2048, c.fit, c.fit))
            << why;
        ASSERT_EQ(img.width, c.w);
        ASSERT_EQ(img.height, c.h);
        ASSERT_EQ(img.rgba.size(), std::size_t(c.w) * std::size_t(c.h) * 4);
        auto px = [&](int x, int y) {
            return &img.rgba[(std::size_t(y) * std::size_t(c.w) + std::size_t(x)) * 4];
        };
        // The outermost columns lie far from the border between red and blue, so the reduction
        // must leave them exactly pure and opaque.
        for (int y : {0, c.h / 2, c.h - 1}) {
            const std::uint8_t* left = px(0, y);
            const std::uint8_t* right = px(c.w - 1, y);
            EXPECT_EQ(std::vector<int>(left, left + 4), (std::vector<int>{255, 0, 0, 255})) << "row " << y;
            EXPECT_EQ(std::vector<int>(right, right + 4), (std::vector<int>{0, 0, 255, 255})) << "row " << y;
        }
    }
    // A lossy picture reduces to its colour too.
    Image jpg;
    const std::string small = sw::test::SmallJpeg();
    ASSERT_TRUE(DecodeImage(reinterpret_cast<const std::uint8_t*>(small.data()), small.size(), jpg, nullptr,
                            2048, 2048, 2, 2));
    // The width decides here: 8 to 2 is a factor of 4, which takes the height from 4 to 1.
    EXPECT_EQ(jpg.width, 2);
    EXPECT_EQ(jpg.height, 1);
    EXPECT_GT(jpg.rgba[0], 150);
    EXPECT_EQ(jpg.rgba[3], 255);
}

TEST(ImageDecode, RefusesWhatIsNotACompleteSanePicture) {
    const std::string png = sw::test::MakePng(4, 4, 0x00FF00FFu);
    const std::string jpg = sw::test::SmallJpeg();
    struct Case {
        const char* name;
        std::string bytes;
        int maxW, maxH;
        const char* why;
    };
    // Each why is just a part of the expected message. Dropping 12 bytes removes the whole IEND
    // chunk (length, type, CRC), and dropping 2 removes the EOI marker. A 30000x30000 picture
    // would need 3.6 GB as RGBA, so it must be refused for its declared size; the 4x64 one is
    // within the limits and must fail in the decoder.
    const Case cases[] = {
        {"empty", "", 2048, 2048, "empty"},
        {"random bytes", Noise(4096, 1), 2048, 2048, "not a JPEG"},
        {"PNG signature then noise", png.substr(0, 8) + Noise(200, 2), 2048, 2048, "IHDR"},
        {"JPEG start then noise", jpg.substr(0, 2) + Noise(200, 3), 2048, 2048, "JPEG"},
        {"text page", "<html><body>404 Not Found</body></html>", 2048, 2048, "not a JPEG"},
        {"PNG cut in the image data", png.substr(0, png.size() / 2), 2048, 2048, "truncated PNG"},
        {"PNG without IEND", png.substr(0, png.size() - 12), 2048, 2048, "truncated PNG"},
        {"PNG 30000x30000, good CRC", sw::test::ForgePngSize(png, 30000, 30000, true), 2048, 2048,
         "30000x30000 over 2048x2048"},
        {"PNG 30000x30000, bad CRC", sw::test::ForgePngSize(png, 30000, 30000, false), 2048, 2048,
         "30000x30000 over"},
        {"PNG 2049 wide", sw::test::ForgePngSize(png, 2049, 1, true), 2048, 2048, "2049x1 over"},
        {"PNG 0x0", sw::test::ForgePngSize(png, 0, 0, true), 2048, 2048, "zero size"},
        {"decodable PNG over a lowered limit", sw::test::MakePng(64, 32, 0xFFFFFFFFu), 32, 32,
         "64x32 over 32x32"},
        {"PNG claiming more rows than it holds", sw::test::ForgePngSize(png, 4, 64, true), 2048, 2048,
         "decoder"},
        {"JPEG cut in half", jpg.substr(0, jpg.size() / 2), 2048, 2048, "truncated JPEG"},
        {"JPEG without EOI", jpg.substr(0, jpg.size() - 2), 2048, 2048, "truncated JPEG"},
        {"JPEG 30000x30000", ForgeJpegSize(jpg, 30000, 30000), 2048, 2048, "30000x30000 over"},
        {"JPEG height from DNL", ForgeJpegSize(jpg, 8, 0), 2048, 2048, "zero size"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Image out;
        std::string why;
        EXPECT_FALSE(Decode(c.bytes, out, &why, c.maxW, c.maxH));
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
        EXPECT_FALSE(out.valid());
        EXPECT_TRUE(out.rgba.empty());
    }
}

TEST(ImageDecode, EveryTruncationFails) {
    // n runs from 0 to one byte short of the whole, so even a file missing just its last byte must
    // fail.
    for (const std::string& whole : {sw::test::MakePng(6, 5, 0x80808080u), sw::test::SmallJpeg()}) {
        for (std::size_t n = 0; n < whole.size(); ++n) {
            Image out;
            ASSERT_FALSE(Decode(whole.substr(0, n), out, nullptr)) << "prefix of " << n << " bytes";
        }
    }
}

}  // namespace
