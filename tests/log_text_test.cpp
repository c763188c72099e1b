// Log lines: whatever a text from a server holds, it is written as one line of sane length,
// and the game's own texts are written unchanged.
#include <gtest/gtest.h>

#include <string>

#include "platform/Engine.h"
#include "platform/LogText.h"

using sw::LogText;

namespace {

TEST(LogText, ControlCharactersAreSpelledOutAndEverythingElsePasses) {
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        // The game's own texts, byte for byte.
        {"Rewarded Zenta Loaded True", "Rewarded Zenta Loaded True"},
        {"Exception Catch Admob_Zenta     the AdMob interstitial has not been created yet",
         "Exception Catch Admob_Zenta     the AdMob interstitial has not been created yet"},
        {"RewardVideo Catch Exception       x", "RewardVideo Catch Exception       x"},
        {" Collide Item is =Glue", " Collide Item is =Glue"},
        {"", ""},
        {"caf\xC3\xA9 \xE2\x9C\xA8 \xF0\x9F\x8E\x89 \\n", "caf\xC3\xA9 \xE2\x9C\xA8 \xF0\x9F\x8E\x89 \\n"},
        // What a server may send.
        {"on\n1.000 scene fake", "on\\n1.000 scene fake"},
        {"https://x.test/app\r\n", "https://x.test/app\\r\\n"},
        {"\x1b[31mred\x1b[0m", "\\x1b[31mred\\x1b[0m"},
        {"a\tb\x7f", "a\\tb\\x7f"},
        {std::string("a\0b", 3), "a\\x00b"},
        {"\xC2\x85next line \xC2\x9B"
         "31m",
         "\\u0085next line \\u009b31m"},                          // C1 controls
        {"\xFF\xFE", "\\xff\\xfe"},                               // not UTF-8
        {"cut \xE2\x80", "cut \\xe2\\x80"},                       // a character cut short
        {"\xC0\xAF \xED\xA0\x80", "\\xc0\\xaf \\xed\\xa0\\x80"},  // overlong, surrogate
    };
    for (const Case& c : cases) EXPECT_EQ(LogText::Safe(c.in), c.out) << c.in;
}

TEST(LogText, ALongLineIsCutWithAMarkerWithoutSplittingACharacterOrAnEscape) {
    const std::string fits(LogText::kMaxBytes, 'a');
    EXPECT_EQ(LogText::Safe(fits), fits);

    struct Case {
        std::string in, unit;  // the text and the logged form of what it repeats
    };
    const Case cases[] = {
        {std::string(LogText::kMaxBytes + 1, 'a'), "a"},
        {std::string(5000, '\n'), "\\n"},
        {std::string(3000, '\x1b'), "\\x1b"},
    };
    std::string accents;
    for (int i = 0; i < 700; ++i) accents += "\xC3\xA9";
    for (const Case& c : {cases[0], cases[1], cases[2], Case{accents, "\xC3\xA9"}}) {
        SCOPED_TRACE(c.unit);
        const std::string out = LogText::Safe(c.in);
        const std::string marker = "...[cut, " + std::to_string(c.in.size()) + " bytes in all]";
        EXPECT_LE(out.size(), LogText::kMaxBytes);
        ASSERT_GT(out.size(), marker.size());
        EXPECT_EQ(out.substr(out.size() - marker.size()), marker);
        const std::string kept = out.substr(0, out.size() - marker.size());
        EXPECT_EQ(kept.size() % c.unit.size(), 0u);
        EXPECT_GT(kept.size() + c.unit.size() + marker.size(), LogText::kMaxBytes)
            << "as much as fits is kept";
        for (std::size_t i = 0; i < kept.size(); i += c.unit.size())
            ASSERT_EQ(kept.substr(i, c.unit.size()), c.unit);
    }
}

// The headless log ("T TEXT" on standard output) and the lines tests read are the same safe
// lines: a status text cannot start a line of its own.
TEST(LogText, TheEngineWritesEveryTextAsOneEscapedLine) {
    sw::EngineConfig cfg;
    cfg.headless = true;
    cfg.logToStdout = true;
    sw::Engine engine(cfg);
    std::vector<std::string> sink;
    engine.onLog = [&](const std::string& s) { sink.push_back(s); };
    testing::internal::CaptureStdout();
    engine.Log("banner status on\n1.000 scene fake");
    engine.Log("scene mainmenu");
    engine.Log(std::string(2000, 'x') + "\n1.000 scene fake");
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string longLine = std::string(LogText::kMaxBytes - 27, 'x') + "...[cut, 2017 bytes in all]";
    EXPECT_EQ(out,
              "0.000 banner status on\\n1.000 scene fake\n0.000 scene mainmenu\n0.000 " + longLine + "\n");
    const std::vector<std::string> want = {"banner status on\\n1.000 scene fake", "scene mainmenu", longLine};
    EXPECT_EQ(engine.logLines(), want);
    EXPECT_EQ(sink, want);
}

}  // namespace
