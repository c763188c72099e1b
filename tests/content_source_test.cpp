// The content source: the three kinds read the same bytes, an archive may hold the content at
// its root or under "assets/", and a broken archive or a name that climbs out is refused.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/ContentSource.h"
#include "platform/FolderContent.h"
#include "platform/SdlFileContent.h"
#include "platform/ZipContent.h"
#include "support/TestZip.h"

namespace {

namespace fs = std::filesystem;
using Got = sw::ContentSource::Got;
using swtest::TestZip;

// Reads one small set of entries through a folder, SDL files and zip archives, and checks that
// bytes, presence and refusals agree. ContentSource::Open refuses a broken archive or a bad entry
// name at once, with a null result and an error text, while damaged entry data shows only when
// that entry is read. Each test works in its own Scratch directory, and most reads go through Get.
// The limit of 1048576 bytes is far above the largest entry, so TooLarge appears only where a test
// passes a smaller one.
constexpr std::size_t kMax = 1u << 20;

// A directory for one test, removed when the object goes. Declare it before the sources that read
// from it, so that they are destroyed first.
struct Scratch {
    fs::path dir;
    Scratch() {
        // Null outside a running test, so a Scratch cannot be a global or be made in suite setup.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::temp_directory_path() / ("sw_content_" + std::to_string(::getpid()) + "_" + info->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~Scratch() { fs::remove_all(dir); }
    // Gives a string, and / binds tighter than +, so s / "root.zip" + ": x" appends to the
    // finished path.
    std::string operator/(const std::string& name) const { return (dir / name).string(); }
};

// Covers compressed, stored (third field true) and empty entries. The sound header has zero bytes
// in it, so its length 16 is given; without it the string would end after RIFF. With 3000 more
// bytes the entry has 3016.
const std::vector<TestZip::Entry> kEntries = {
    {"scenes/build.json", "{\"scenes\": [\"a\"]}", false},
    {"scenes/a.json", "{\"objects\": []}", false},
    {"sounds/beep.wav", std::string("RIFF\0\0\0\0WAVEfmt ", 16) + std::string(3000, 'x'), true},
    {"empty.txt", "", false},
};

// Returns whatever the read left in the output, also when another result than Ok was expected; the
// reason is printed only if the result is wrong.
std::string Get(const sw::ContentSource& c, const std::string& name, Got expect = Got::Ok) {
    std::string out, why;
    EXPECT_EQ(c.Read(name, out, kMax, why), expect) << name << ": " << why;
    return out;
}

TEST(ContentSource, TheThreeKindsReadTheSameBytes) {
    Scratch s;
    for (const auto& e : kEntries) {
        fs::create_directories(fs::path(s / ("folder/" + e.name)).parent_path());
        std::ofstream(s / ("folder/" + e.name), std::ios::binary) << e.bytes;
    }
    ASSERT_TRUE(TestZip::Write(s / "root.zip", kEntries));
    std::vector<TestZip::Entry> nested;
    for (const auto& e : kEntries) nested.push_back({"assets/" + e.name, e.bytes, e.stored});
    ASSERT_TRUE(TestZip::Write(s / "nested.zip", nested));

    std::string error;
    auto root = sw::ContentSource::Open(s / "root.zip", error);
    ASSERT_TRUE(root) << error;
    auto under = sw::ContentSource::Open(s / "nested.zip", error);
    ASSERT_TRUE(under) << error;
    // The cast relies on Open giving a ZipContent for a zip path.
    EXPECT_EQ(static_cast<sw::ZipContent&>(*under).prefix(), "assets/");
    sw::FolderContent folder(s / "folder");
    sw::SdlFileContent sdl(s / "folder");
    const std::vector<const sw::ContentSource*> kinds = {&folder, &sdl, root.get(), under.get()};
    for (const sw::ContentSource* c : kinds) {
        for (const auto& e : kEntries) {
            SCOPED_TRACE(c->Label(e.name));
            EXPECT_TRUE(c->Exists(e.name));
            EXPECT_EQ(Get(*c, e.name), e.bytes);
            // The same bytes through SDL_RWops, closed like a file.
            std::string why;
            SDL_RWops* rw = c->OpenRW(e.name, kMax, why);
            ASSERT_NE(rw, nullptr) << why;
            // Sized by what the stream reports, so a wrong size shows up in the comparison with
            // the entry's bytes.
            std::string back(std::size_t(SDL_RWsize(rw)), '\0');
            // With an element size of 1 the result counts bytes, and the empty entry correctly
            // gives 0.
            EXPECT_EQ(SDL_RWread(rw, back.data(), 1, back.size()), back.size());
            EXPECT_EQ(back, e.bytes);
            const Sint64 mid = Sint64(e.bytes.size() / 2);
            EXPECT_EQ(SDL_RWseek(rw, mid, RW_SEEK_SET), mid);
            // The end itself is size 3016 for the sound; 3017 must be refused with a negative
            // result, not moved back to the end.
            EXPECT_LT(SDL_RWseek(rw, Sint64(e.bytes.size()) + 1, RW_SEEK_SET), 0);
            SDL_RWclose(rw);
        }
        EXPECT_FALSE(c->Exists("scenes/none.json"));
        Get(*c, "scenes/none.json", Got::Missing);
        Get(*c, "sounds/beep.wav", Got::Ok);
        std::string out, why;
        // The entry's 3016 bytes exceed this limit of 100.
        EXPECT_EQ(c->Read("sounds/beep.wav", out, 100, why), Got::TooLarge);
        // Missing and too large entries are ordinary answers and must not mark the content as
        // damaged.
        EXPECT_FALSE(c->damaged());
    }
    EXPECT_EQ(root->Label("scenes/a.json"), s / "root.zip" + ": scenes/a.json");
    // A folder's label starts with "assets/" even though the directory here is called "folder"; an
    // archive's label starts with its path.
    EXPECT_EQ(folder.Label("scenes/a.json"), "assets/scenes/a.json");
}

TEST(ContentSource, NamesThatLeaveTheContentAreNeverOpened) {
    Scratch s;
    fs::create_directories(s / "content");
    // The file really exists one level above the content, so a source that followed
    // "../secret.txt" would find it and fail the test.
    std::ofstream(s / "secret.txt") << "outside";
    std::ofstream(s / "content/inside.txt") << "inside";
    sw::FolderContent folder(s / "content");
    sw::SdlFileContent sdl(s / "content");
    const std::vector<const sw::ContentSource*> kinds = {&folder, &sdl};
    for (const sw::ContentSource* c : kinds) {
        // Shows that the folder can be read, so the refusals below come from the names.
        EXPECT_EQ(Get(*c, "inside.txt"), "inside");
        // "./inside.txt" points at an existing file inside the content and is refused all the
        // same: a name has to be in plain form.
        for (const char* name : {"../secret.txt", "a/../../secret.txt", "./inside.txt", "/etc/passwd",
                                 "..\\secret.txt", "", "scenes//a.json"}) {
            SCOPED_TRACE(name);
            EXPECT_FALSE(c->Exists(name));
            Get(*c, name, Got::Missing);
        }
    }
}

TEST(ContentSource, ABrokenArchiveIsOneLineNamingTheArchiveAndTheEntry) {
    // What each archive is, and what its error must name.
    struct Case {
        const char* label;
        std::function<bool(const std::string&)> make;
        const char* names;  // beside the archive's path
    };
    const std::vector<Case> cases = {
        {"cut in half",
         [](const std::string& p) {
             // The cut happens only if the archive was written, and a failure of either step stops
             // the test at the ASSERT below.
             return TestZip::Write(p, kEntries) && TestZip::Cut(p, fs::file_size(p) / 2);
         },
         "scenes/build.json: cannot be read"},
        {"cut to nothing",
         [](const std::string& p) { return TestZip::Write(p, kEntries) && TestZip::Cut(p, 0); },
         "scenes/build.json: cannot be read"},
        {"foreign (a PNG)",
         [](const std::string& p) {
             std::ofstream(p, std::ios::binary)
                 << std::string("\x89PNG\r\n\x1a\n", 8) << std::string(200, '\0');
             return true;
         },
         "not a zip archive"},
        {"an entry that climbs out",
         [](const std::string& p) {
             auto e = kEntries;
             // The other entries are intact: one bad name is enough to refuse the whole archive,
             // before anything is read from it.
             e.push_back({"../evil.txt", "x", false});
             return TestZip::Write(p, e);
         },
         "../evil.txt: an entry whose name leaves the content"},
        {"an entry deep inside that climbs out",
         [](const std::string& p) {
             auto e = kEntries;
             // Two folders down and three up ends one level above the root, although the name
             // starts with the accepted "assets/".
             e.push_back({"assets/sprites/../../../evil.txt", "x", false});
             return TestZip::Write(p, e);
         },
         "assets/sprites/../../../evil.txt: an entry whose name leaves"},
        {"an absolute entry",
         [](const std::string& p) {
             auto e = kEntries;
             e.push_back({"/etc/cron.d/evil", "x", false});
             return TestZip::Write(p, e);
         },
         "/etc/cron.d/evil: an entry whose name leaves"},
    };
    Scratch s;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string path = s / "game.zip";
        ASSERT_TRUE(c.make(path));
        std::string error;
        auto content = sw::ContentSource::Open(path, error);
        EXPECT_EQ(content, nullptr);
        EXPECT_EQ(error.rfind(path + ": ", 0), 0u) << error;
        EXPECT_NE(error.find(c.names), std::string::npos) << error;
        // The text carries no line end of its own, so whoever prints it gets a single line.
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

TEST(ContentSource, ADamagedEntryIsFoundWhenReadAndKeptAsTheContentsDamage) {
    Scratch s;
    const std::string path = s / "game.zip";
    ASSERT_TRUE(TestZip::Write(path, kEntries));
    // The run of 3000 x stands uncompressed in the archive and belongs to the sound alone, so the
    // zip's directory and the other entries stay intact and Open still succeeds.
    ASSERT_TRUE(TestZip::FlipByteOf(path, std::string(3000, 'x')));
    std::string error;
    auto content = sw::ContentSource::Open(path, error);
    ASSERT_TRUE(content) << error;
    EXPECT_EQ(Get(*content, "scenes/a.json"), "{\"objects\": []}");
    // Opening the archive and reading a good entry do not reveal the damage; the read of the sound
    // below does.
    EXPECT_FALSE(content->damaged());
    std::string out, why;
    EXPECT_EQ(content->Read("sounds/beep.wav", out, kMax, why), Got::Damaged);
    EXPECT_TRUE(out.empty());  // damaged bytes are never handed out
    EXPECT_EQ(content->OpenRW("sounds/beep.wav", kMax, why), nullptr);
    EXPECT_TRUE(content->damaged());
    // The source keeps the message itself, so it can be asked for after the failed read, apart
    // from the reason given to the caller.
    EXPECT_EQ(content->damage().rfind(path + ": sounds/beep.wav: damaged entry", 0), 0u) << content->damage();
    // Other entries still read.
    EXPECT_EQ(Get(*content, "scenes/build.json"), "{\"scenes\": [\"a\"]}");
}

}  // namespace
