#include <gtest/gtest.h>

#include <random>
#include <string>

#include "platform/ImageDecode.h"
#include "support/TestPng.h"

namespace {

using sw::DecodeImage;
using sw::Image;

bool Decode(const std::string& bytes, Image& out, std::string* why, int maxW = 2048, int maxH = 2048) {
    return DecodeImage(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), out, why, maxW, maxH);
}

std::string Noise(std::size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(rng() & 0xFF);
    return s;
}

// Replaces the frame size in the first SOF0 segment of a JPEG.
std::string ForgeJpegSize(std::string jpg, unsigned w, unsigned h) {
    std::size_t sof = jpg.find("\xFF\xC0");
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

TEST(ImageDecode, RefusesWhatIsNotACompleteSanePicture) {
    const std::string png = sw::test::MakePng(4, 4, 0x00FF00FFu);
    const std::string jpg = sw::test::SmallJpeg();
    struct Case {
        const char* name;
        std::string bytes;
        int maxW, maxH;
        const char* why;
    };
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
        {"decodable PNG over a lowered limit", sw::test::MakePng(64, 32, 0xFFFFFFFFu), 32, 32, "64x32 over 32x32"},
        {"PNG claiming more rows than it holds", sw::test::ForgePngSize(png, 4, 64, true), 2048, 2048, "decoder"},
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
    for (const std::string& whole : {sw::test::MakePng(6, 5, 0x80808080u), sw::test::SmallJpeg()}) {
        for (std::size_t n = 0; n < whole.size(); ++n) {
            Image out;
            ASSERT_FALSE(Decode(whole.substr(0, n), out, nullptr)) << "prefix of " << n << " bytes";
        }
    }
}

}  // namespace
