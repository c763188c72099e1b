/*
 * Checks that the preference store keeps its values through damage, failed writes, killed writers
 * and a second process on the same folder. Most tests write through one store, alter the files on
 * disk, then open another store and compare its values and its log. Three files matter: the
 * newest, the previous generation a reader falls back to, and the temporary one that is renamed
 * into place. The fixture supplies a fresh folder and one shared log, so a test clears the log
 * before it counts messages. WatchedFiles stands between store and disk to record the order of
 * steps and fail one of them.
 */
#include "platform/PrefStore.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iostream>
#include <optional>
#include <sstream>
#include <vector>

#include "support/PrefKillTrial.h"

namespace fs = std::filesystem;
using sw::PrefStore;
using Values = std::map<std::string, int>;

namespace {

// A missing file and an empty one both give an empty string, so a test that has to tell them apart
// asks fs::exists as well.
std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The stream makes no folders, so the parent has to exist. The file is closed on return, and a
// store opened next sees the bytes.
void WriteBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

class PrefStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X characters, so this has to be a writable
        // array, not a pointer to a literal.
        char tmpl[] = "/tmp/prefstore_test.XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        root_ = tmpl;
        // Only the root is created. The prefs folder is left for the store to make on its own.
        dir_ = root_ / "prefs";
    }
    void TearDown() override { fs::remove_all(root_); }

    // The returned function keeps a pointer to the fixture and appends to log_, so stores opened
    // with it one after another share a single list of messages.
    PrefStore::LogFn Capture() {
        return [this](const std::string& l) { log_.push_back(l); };
    }
    fs::path Cur() const { return dir_ / PrefStore::kCurrentFile; }
    fs::path Prev() const { return dir_ / PrefStore::kPreviousFile; }

    // Two generations on disk: the previous one holds `older`, the newest adds ID3.
    void WriteTwoGenerations() {
        // Each change rotates the newest file to the previous place, so after the last SetInt the
        // previous file holds the state just before ID3. The folder has to be empty at the start,
        // or older keys would mix in.
        PrefStore s(dir_.string(), Capture());
        for (const auto& [k, v] : older_) s.SetInt(k, v);
        s.SetInt("ID3", 2);
        // Decoding the previous file here makes a test stop at its setup if the rotation did not
        // happen.
        ASSERT_EQ(PrefStore::Decode(ReadBytes(Prev()), decodedPrev_, why_), true);
        ASSERT_EQ(decodedPrev_, older_);
        // Callers count messages from this point, so those of the setup are dropped.
        log_.clear();
    }

    // Opens the store with `newest` as the newest file and the good previous generation beside it.
    Values OpenWithNewest(const std::string& newest, const std::string& prevBytes) {
        // Both files are written again on each call, because opening a store on a damaged file may
        // move it aside.
        WriteBytes(Cur(), newest);
        WriteBytes(Prev(), prevBytes);
        log_.clear();
        PrefStore s(dir_.string(), Capture());
        return s.values();
    }

    fs::path root_, dir_;
    std::vector<std::string> log_;
    // The third key has seven characters, the last of them a NUL, so a fallback that cuts keys at
    // a NUL would not compare equal.
    const Values older_{{"PolicyAgreed", 1}, {"ID2", 2}, {std::string("nl\nnul\0", 7), -5}};
    Values decodedPrev_;
    std::string why_;
};

TEST_F(PrefStoreTest, ValuesRoundTripAcrossInstances) {
    // The keys cover the empty string, a line break, an inner NUL and a thousand characters; the
    // values reach both ends of int. Zero is there because GetInt also returns 0 for an absent
    // key, and only HasKey tells the two apart.
    const Values table{
        {"ID2", 2},
        {"PolicyAgreed", 1},
        {"", 42},
        {"line\nbreak", -1},
        {std::string("nul\0inside", 10), INT_MIN},
        {std::string(1000, 'k'), INT_MAX},
        {"zero", 0},
    };
    {
        PrefStore s(dir_.string(), Capture());
        EXPECT_TRUE(s.persistent());
        for (const auto& [k, v] : table) s.SetInt(k, v);
        s.SetInt("ID2", 1);
        s.SetInt("ID2", 2);  // last write wins
    }
    PrefStore s(dir_.string(), Capture());
    EXPECT_EQ(s.values(), table);
    EXPECT_EQ(s.GetInt("ID6"), 0);
    EXPECT_FALSE(s.HasKey("ID6"));
    EXPECT_TRUE(s.HasKey("zero"));
    EXPECT_FALSE(s.HasKey("nul"));  // the NUL is part of the key, not its end
    // The message is evaluated only if the check fails, and then log_ has a front element.
    EXPECT_TRUE(log_.empty()) << log_.front();
    EXPECT_FALSE(fs::exists(dir_ / PrefStore::kTempFile));
}

TEST_F(PrefStoreTest, DeleteAllIsDurable) {
    {
        PrefStore s(dir_.string());
        s.SetInt("ID2", 2);
        s.DeleteAll();
        EXPECT_EQ(s.GetInt("ID2"), 0);
    }
    // A second instance knows only what is on disk, so its empty map shows that the deletion was
    // written out.
    PrefStore s(dir_.string(), Capture());
    EXPECT_TRUE(s.values().empty());
    EXPECT_TRUE(log_.empty());
}

TEST_F(PrefStoreTest, EmptyDirectoryKeepsValuesInMemoryOnly) {
    // An empty folder name asks for a store in memory. It is not persistent, but that is no
    // failure and nothing is logged.
    PrefStore s("", Capture());
    s.SetInt("ID2", 2);
    EXPECT_EQ(s.GetInt("ID2"), 2);
    EXPECT_FALSE(s.persistent());
    EXPECT_TRUE(log_.empty());
}

TEST_F(PrefStoreTest, NewestTruncatedAtEveryLengthFallsBackToPrevious) {
    WriteTwoGenerations();
    const std::string newest = ReadBytes(Cur()), prev = ReadBytes(Prev());
    // Bad lengths are collected and checked once after the loop, so a regression gives one line
    // with the first length, not one failure per byte.
    std::vector<size_t> bad;
    for (size_t len = 0; len < newest.size(); ++len) {
        // Length 0 is an empty file and the last one lacks a single byte. Each has to load the
        // previous values and log exactly one message.
        if (OpenWithNewest(newest.substr(0, len), prev) != older_ || log_.size() != 1) bad.push_back(len);
    }
    EXPECT_TRUE(bad.empty()) << bad.size() << " bad lengths, first " << bad.front();
    EXPECT_NE(log_.back().find("using the previous generation"), std::string::npos) << log_.back();
}

TEST_F(PrefStoreTest, NewestWithAnySingleBitFlipFallsBackToPrevious) {
    WriteTwoGenerations();
    const std::string newest = ReadBytes(Cur()), prev = ReadBytes(Prev());
    std::vector<std::string> bad;
    // The flips run through the whole file, the stored checksum included: a damaged checksum over
    // good data is refused as well.
    for (size_t i = 0; i < newest.size(); ++i) {
        for (int bit = 0; bit < 8; ++bit) {
            std::string flipped = newest;
            flipped[i] = static_cast<char>(flipped[i] ^ (1 << bit));
            if (OpenWithNewest(flipped, prev) != older_ || log_.size() != 1)
                bad.push_back(std::to_string(i) + ":" + std::to_string(bit));
        }
    }
    EXPECT_TRUE(bad.empty()) << bad.size() << " bad flips, first " << bad.front();
}

TEST_F(PrefStoreTest, MissingNewestUsesPreviousGeneration) {
    // What a writer killed between its two renames leaves behind.
    WriteTwoGenerations();
    // With the newest file gone there is nothing to set aside, but the fallback is still reported,
    // once.
    fs::remove(Cur());
    PrefStore s(dir_.string(), Capture());
    EXPECT_EQ(s.values(), older_);
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_NE(log_[0].find("missing"), std::string::npos) << log_[0];
}

TEST_F(PrefStoreTest, ChangeAfterFallbackKeepsTheGoodPreviousGeneration) {
    WriteTwoGenerations();
    const std::string prev = ReadBytes(Prev());
    {
        WriteBytes(Cur(), "garbage");
        PrefStore reopened(dir_.string(), Capture());
        ASSERT_EQ(reopened.values(), older_);
        reopened.SetInt("ID4", 2);  // must not rotate the damaged file over the good one
    }
    // The change wrote a new newest file from the fallback values plus ID4 and left the previous
    // file byte for byte as it was.
    EXPECT_EQ(ReadBytes(Prev()), prev);
    {
        PrefStore s(dir_.string(), Capture());
        EXPECT_EQ(s.GetInt("ID4"), 2);
        EXPECT_EQ(s.GetInt("ID2"), 2);
    }
    // With the newest file emptied, the reader is back at the older values. ID4 is lost, as it
    // stood only in the newest file.
    WriteBytes(Cur(), "");
    PrefStore s(dir_.string(), Capture());
    EXPECT_EQ(s.values(), older_);
}

TEST_F(PrefStoreTest, BothDamagedAreSetAsideAndTheStoreStartsEmpty) {
    std::string futureVersion = PrefStore::Encode({{"ID2", 2}});
    // Byte 4 is the low byte of the version, which follows four bytes of magic.
    futureVersion[4] = 2;  // a valid-looking file of a format this build does not know
    std::string wrongChecksum = PrefStore::Encode({{"ID2", 2}});
    // The checksum is the last four bytes, so this flips one bit of it and leaves the content
    // good.
    wrongChecksum.back() = static_cast<char>(wrongChecksum.back() ^ 1);
    const std::string garbage = "not a preference file at all";
    struct Case {
        const char* name;
        std::optional<std::string> cur;  // nullopt: the file is absent
        std::optional<std::string> prev;
    };
    const Case cases[] = {
        {"both garbage", garbage, garbage},
        {"newest garbage, no previous", garbage, std::nullopt},
        {"no newest, previous empty", std::nullopt, ""},
        {"unknown version and bad checksum", futureVersion, wrongChecksum},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        if (c.cur) WriteBytes(Cur(), *c.cur);
        // An empty string still makes a file of no bytes, which counts as damaged; nullopt makes
        // none.
        if (c.prev) WriteBytes(Prev(), *c.prev);
        log_.clear();
        {
            PrefStore s(dir_.string(), Capture());
            EXPECT_TRUE(s.values().empty());
            ASSERT_EQ(log_.size(), 1u);
            EXPECT_NE(log_[0].find("starting empty"), std::string::npos) << log_[0];
            s.SetInt("ID5", 2);
        }
        // The damaged previous file was moved aside, and the first change found no newest file to
        // rotate into its place.
        EXPECT_FALSE(fs::exists(Prev()));
        // Files set aside are keyed by the name before ".corrupt-", so the test does not depend on
        // what follows it. The comparison below also shows that their bytes were kept.
        std::map<std::string, std::string> asideByPrefix;
        for (const auto& e : fs::directory_iterator(dir_)) {
            const std::string name = e.path().filename().string();
            if (auto p = name.find(".corrupt-"); p != std::string::npos)
                asideByPrefix[name.substr(0, p)] = ReadBytes(e.path());
        }
        std::map<std::string, std::string> want;
        if (c.cur) want[PrefStore::kCurrentFile] = *c.cur;
        if (c.prev) want[PrefStore::kPreviousFile] = *c.prev;
        EXPECT_EQ(asideByPrefix, want);
        log_.clear();
        // Reopening is silent: the files set aside are not taken for preferences and not reported
        // again.
        PrefStore s(dir_.string(), Capture());
        EXPECT_EQ(s.values(), (Values{{"ID5", 2}}));
        EXPECT_TRUE(log_.empty());
    }
}

TEST_F(PrefStoreTest, DirectoryThatCannotBeCreatedKeepsTheGameGoing) {
    // A regular file as parent stops mkdir even for root.
    WriteBytes(root_ / "file", "x");
    const std::string dir = (root_ / "file" / "sub").string();
    PrefStore s(dir, Capture());
    s.SetInt("ID2", 2);
    s.SetInt("ID3", 2);
    s.DeleteAll();
    s.SetInt("ID4", 2);
    EXPECT_EQ(s.GetInt("ID4"), 2);
    EXPECT_FALSE(s.persistent());
    // Three changes and a DeleteAll all lack a folder to go to, yet the trouble is reported once
    // and the values live on in memory.
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_NE(log_[0].find(dir), std::string::npos) << log_[0];
    EXPECT_NE(log_[0].find(std::strerror(ENOTDIR)), std::string::npos) << log_[0];
}

TEST_F(PrefStoreTest, WriteFailureLogsOnceKeepsTheFileAndRecovers) {
    PrefStore s(dir_.string(), Capture());
    s.SetInt("ID2", 2);
    fs::create_directory(dir_ / PrefStore::kTempFile);  // the temporary file cannot be opened, even as root
    // Two changes in a row fail. The second adds no message, and both values can still be read
    // from memory.
    s.SetInt("ID3", 2);
    s.SetInt("ID4", 2);
    EXPECT_EQ(s.GetInt("ID3"), 2);
    EXPECT_EQ(s.GetInt("ID4"), 2);
    EXPECT_FALSE(s.persistent());
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_NE(log_[0].find(dir_.string()), std::string::npos) << log_[0];
    {
        PrefStore onDisk(dir_.string());
        EXPECT_EQ(onDisk.values(), (Values{{"ID2", 2}}));
    }
    // With the obstacle gone the next change writes the whole map, not just its own key, so ID3
    // and ID4 reach the disk together with ID5.
    fs::remove(dir_ / PrefStore::kTempFile);
    s.SetInt("ID5", 2);
    EXPECT_TRUE(s.persistent());
    PrefStore onDisk(dir_.string());
    EXPECT_EQ(onDisk.values(), (Values{{"ID2", 2}, {"ID3", 2}, {"ID4", 2}, {"ID5", 2}}));
    EXPECT_EQ(log_.size(), 1u);
}

TEST_F(PrefStoreTest, AFifoInPlaceOfAFileNeitherBlocksNorIsRead) {
    // A FIFO opened for reading waits for a writer: the store must not wait with it.
    for (const char* name : {PrefStore::kCurrentFile, PrefStore::kPreviousFile}) {
        SCOPED_TRACE(name);
        fs::remove_all(dir_);
        WriteTwoGenerations();
        const fs::path fifo = dir_ / name;
        fs::remove(fifo);
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        // Nothing else readable beside it, so the store has to look at the FIFO.
        if (std::string(name) == PrefStore::kCurrentFile)
            fs::remove(Prev());
        else
            WriteBytes(Cur(), "damaged");
        // Loading and saving run on their own thread, so a blocked open can be noticed. The test
        // touches log_ again only after get(), when that thread is done with it.
        auto opened = std::async(std::launch::async, [&] {
            PrefStore s(dir_.string(), Capture());
            s.SetInt("ID5", 2);
            return s.values();
        });
        if (opened.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
            // Let the blocked open go on, so the test can fail instead of hanging.
            int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
            // The descriptor is negative if no reader was waiting, since a non-blocking open for
            // writing then fails.
            if (fd >= 0) ::close(fd);
            opened.wait();
            FAIL() << "opening the store blocked on a FIFO";
        }
        Values got = opened.get();
        EXPECT_EQ(got.count("ID5"), 1u);
        // Zero messages or one are both accepted here; what counts is that the store does not
        // block and goes on saving.
        EXPECT_LE(log_.size(), 1u);
        PrefStore again(dir_.string());
        EXPECT_EQ(again.GetInt("ID5"), 2) << "the game goes on and keeps its values";
    }
}

TEST_F(PrefStoreTest, WhatStandsAtTheTemporaryFileIsReplacedNeverFollowed) {
    const fs::path outside = root_ / "outside";
    const fs::path tmp = dir_ / PrefStore::kTempFile;
    struct Case {
        const char* what;
        std::function<void()> plant;
    };
    const Case cases[] = {
        {"link to a file",
         [&] {
             WriteBytes(outside, "precious");
             fs::create_symlink(outside, tmp);
         }},
        {"dangling link", [&] { fs::create_symlink(outside, tmp); }},
        {"FIFO", [&] { ASSERT_EQ(::mkfifo(tmp.c_str(), 0600), 0); }},
        {"leftover", [&] { WriteBytes(tmp, "half a write"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Folder and outside file are both cleared, because the dangling link needs a target that
        // does not exist.
        fs::remove_all(dir_);
        fs::remove(outside);
        {
            PrefStore s(dir_.string(), Capture());
            s.SetInt("ID2", 2);
        }
        // Planted after the first store has closed, so the write of the second store is the one
        // that meets it.
        c.plant();
        // True only for the link to a file. It decides below whether the target has to be
        // unchanged or has to be still absent.
        bool planted = fs::exists(outside);
        auto saved = std::async(std::launch::async, [&] {
            PrefStore s(dir_.string(), Capture());
            s.SetInt("ID3", 3);
            return s.persistent();
        });
        if (saved.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
            // Here a writer would be the one waiting, so the FIFO is opened for reading to release
            // it.
            int fd = ::open(tmp.c_str(), O_RDONLY | O_NONBLOCK);
            if (fd >= 0) ::close(fd);
            saved.wait();
            FAIL() << "writing the store blocked";
        }
        EXPECT_TRUE(saved.get());
        if (planted)
            EXPECT_EQ(ReadBytes(outside), "precious") << "the link's target is untouched";
        else
            EXPECT_FALSE(fs::exists(outside)) << "nothing made where the link pointed";
        // symlink_status looks at the name itself. A plain exists follows links and would report a
        // dangling one as absent.
        EXPECT_FALSE(fs::exists(fs::symlink_status(tmp)));
        // Renaming a planted link into place would leave the newest file as a link, so its own
        // type is checked.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(Cur())));
        PrefStore again(dir_.string());
        EXPECT_EQ(again.values(), (Values{{"ID2", 2}, {"ID3", 3}}));
    }
}

// Re-seals a file whose body was edited, so only its structure is wrong.
std::string Sealed(std::string file) {
    // The last four bytes are the old checksum, so the file has to hold at least that many. The
    // new one covers what stays and is appended low byte first.
    file.resize(file.size() - 4);
    const std::uint32_t c = PrefStore::Checksum(file.data(), file.size());
    for (int i = 0; i < 4; ++i) file.push_back(static_cast<char>((c >> (8 * i)) & 0xFFu));
    return file;
}

// Overwrites four bytes, low byte first, without growing the string: 3 becomes 03 00 00 00. The
// caller has to keep at + 4 within its size.
void PutU32At(std::string& s, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s[at + std::size_t(i)] = static_cast<char>((v >> (8 * i)) & 0xFFu);
}

TEST_F(PrefStoreTest, AnEntryOutOfPlaceUnderAGoodChecksumIsSetAside) {
    // "SWPF" version count | len "ab" value | len "cde" value | crc
    const std::string good = PrefStore::Encode({{"ab", 1}, {"cde", 2}});
    // Magic, version and count take 12 bytes. The first entry takes 4 + 2 + 4 = 10, so the second
    // starts at 22, and its 4 + 3 + 4 = 11 bytes end at 33, where the checksum begins.
    const std::size_t first = 12, second = first + 4 + 2 + 4, end = good.size() - 4;
    ASSERT_EQ(second + 4 + 3 + 4, end);
    struct Case {
        std::string what;
        std::string file;
    };
    std::vector<Case> cases;
    // The last entry cut short at every length, the count still naming it.
    for (std::size_t cut = 1; cut <= end - second; ++cut) {
        // Bytes go from the end of the entry, ahead of the checksum. A cut of 11 removes the entry
        // whole while the count still says two.
        std::string f = good;
        f.erase(end - cut, cut);
        cases.push_back({"last entry cut by " + std::to_string(cut), Sealed(f)});
    }
    auto edited = [&](std::size_t at, std::uint32_t v) {
        std::string f = good;
        PutU32At(f, at, v);
        return Sealed(f);
    };
    cases.push_back({"count one past the entries", edited(8, 3)});
    cases.push_back({"count far past the entries", edited(8, 0xFFFFFFFFu)});
    cases.push_back({"count one short (trailing entry)", edited(8, 1)});
    // After this length field 7 bytes remain, three of key and four of value. A length of 8 runs
    // one past the end; the next case's 7 fits but leaves nothing for the value.
    cases.push_back({"key length one past the end", edited(second, std::uint32_t(end - second - 4 + 1))});
    cases.push_back({"key length eating the value", edited(second, std::uint32_t(end - second - 4))});
    // Adding a length this large to an offset in 32 bits would wrap round to a small number, so a
    // bounds check has to hold against that.
    cases.push_back({"key length 2^32-1", edited(first, 0xFFFFFFFFu)});
    cases.push_back({"key length 2^31", edited(first, 0x80000000u)});
    {
        std::string f = good;
        // Turns the second key "cde" into "ab": the three bytes are replaced, the length set to 2
        // and the spare byte erased, so the layout stays good and only the repeated key is wrong.
        f.replace(second + 4, 3, "ab\0", 3);
        PutU32At(f, second, 2);
        f.erase(second + 4 + 2, 1);
        cases.push_back({"duplicate key", Sealed(f)});
    }
    // The extra byte goes in ahead of the checksum, so it is part of the sealed body and just
    // belongs to no entry.
    cases.push_back({"trailing byte", Sealed(good.substr(0, end) + "x" + good.substr(end))});
    cases.push_back({"trailing four bytes", Sealed(good.substr(0, end) + "xxxx" + good.substr(end))});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Filled beforehand to show that a failed Decode leaves the caller's map as it was, with
        // no half-read entries in it.
        Values out{{"untouched", 1}};
        std::string why;
        bool decoded = true;
        EXPECT_NO_THROW(decoded = PrefStore::Decode(c.file, out, why));
        EXPECT_FALSE(decoded);
        EXPECT_EQ(out, (Values{{"untouched", 1}}));
        EXPECT_FALSE(why.empty());
        // A reason that named the checksum would mean Sealed had gone wrong and the structure was
        // not what got tested.
        EXPECT_EQ(why.find("checksum"), std::string::npos) << why;

        // As the only file on disk: set aside, reported once, and the game starts empty.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        WriteBytes(Cur(), c.file);
        log_.clear();
        {
            PrefStore s(dir_.string(), Capture());
            EXPECT_TRUE(s.values().empty());
        }
        ASSERT_EQ(log_.size(), 1u);
        EXPECT_NE(log_[0].find("starting empty"), std::string::npos) << log_[0];
        // The reason given by Decode has to reach the log, so a player's report tells which check
        // failed.
        EXPECT_NE(log_[0].find(why), std::string::npos) << log_[0];
        EXPECT_FALSE(fs::exists(Cur()));
        // Counts files with the set-aside name whose bytes equal the damaged file: one copy,
        // unaltered.
        int aside = 0;
        for (const auto& e : fs::directory_iterator(dir_))
            if (e.path().filename().string().rfind(std::string(PrefStore::kCurrentFile) + ".corrupt-", 0) ==
                0)
                aside += ReadBytes(e.path()) == c.file;
        EXPECT_EQ(aside, 1);
    }
}

// Sees every file operation of a change, in order, and can fail one of them.
class WatchedFiles : public sw::PrefStoreFiles {
public:
    std::vector<std::string> calls;
    // The default cannot be a position in `calls`, so nothing fails until a test sets it.
    std::size_t failing = std::size_t(-1);  // the call (by its place in `calls`) that fails (EIO)

    // The later calls get just a descriptor, so its file name is remembered here. A call chosen to
    // fail returns before anything is created.
    int CreateFresh(const std::string& path) override {
        if (Fails("create " + Name(path))) return -1;
        int fd = PrefStoreFiles::CreateFresh(path);
        if (fd >= 0) names_[fd] = Name(path);
        return fd;
    }
    bool WriteAll(int fd, const std::string& bytes) override {
        return !Fails("write " + names_[fd]) && PrefStoreFiles::WriteAll(fd, bytes);
    }
    bool Sync(int fd) override { return !Fails("fsync " + names_[fd]) && PrefStoreFiles::Sync(fd); }
    // The descriptor is really closed even when the call is to fail; otherwise each simulated
    // failure would leak one.
    bool Close(int fd) override {
        const bool failed = Fails("close " + names_[fd]);
        return PrefStoreFiles::Close(fd) && !failed;
    }
    bool Rename(const std::string& from, const std::string& to) override {
        return !Fails("rename " + Name(from) + " " + Name(to)) && PrefStoreFiles::Rename(from, to);
    }
    bool SyncDirectory(const std::string& dir) override {
        return !Fails("fsync folder") && PrefStoreFiles::SyncDirectory(dir);
    }
    // Removal is recorded but cannot be chosen to fail. It still takes a place in `calls`, so it
    // counts for the index in `failing`.
    bool Remove(const std::string& path) override {
        calls.push_back("remove " + Name(path));
        return PrefStoreFiles::Remove(path);
    }

private:
    // Only the last part of the path is kept, so the expected lists do not depend on the temporary
    // folder.
    static std::string Name(const std::string& path) { return fs::path(path).filename().string(); }
    // The call is recorded before the test, so its index is size() - 1 and a failing call shows in
    // the list too. errno is set because the store's message quotes its text.
    bool Fails(const std::string& call) {
        calls.push_back(call);
        if (calls.size() - 1 != failing) return false;
        errno = EIO;
        return true;
    }
    // Entries stay after a close; a descriptor number used again is overwritten by the next
    // CreateFresh.
    std::map<int, std::string> names_;
};

TEST_F(PrefStoreTest, NothingIsRenamedIntoPlaceBeforeItReachedTheDisk) {
    WatchedFiles files;
    PrefStore s(dir_.string(), Capture(), &files);
    s.SetInt("ID2", 2);  // the first change: no newest file to keep as the previous one
    EXPECT_EQ(files.calls,
              (std::vector<std::string>{"create prefs.tmp", "write prefs.tmp", "fsync prefs.tmp",
                                        "close prefs.tmp", "rename prefs.tmp prefs.dat", "fsync folder"}));
    files.calls.clear();
    s.SetInt("ID3", 2);
    // The folder is synced twice: once when the old file has become the previous generation, and
    // again when the new one stands. A crash between the renames leaves a good previous file.
    const std::vector<std::string> change{"create prefs.tmp",
                                          "write prefs.tmp",
                                          "fsync prefs.tmp",
                                          "close prefs.tmp",
                                          "rename prefs.dat prefs.prev",
                                          "fsync folder",
                                          "rename prefs.tmp prefs.dat",
                                          "fsync folder"};
    EXPECT_EQ(files.calls, change);
    EXPECT_TRUE(log_.empty());

    // Any step failing: reported once, naming the step; what did not reach the disk is never
    // put in place, and the next change puts everything there.
    const std::string onDisk = ReadBytes(Cur());
    struct Case {
        std::size_t failing;  // index in `change`
        const char* step;
        bool renamedInPlace;  // the new file stands as the newest
    };
    const Case cases[] = {{0, "(write)", false},
                          {1, "(write)", false},
                          {2, "(fsync)", false},
                          {3, "(close)", false},
                          {4, "(rename to the previous generation)", false},
                          {5, "(fsync directory)", false},
                          {6, "(rename)", false},
                          {7, "(fsync directory)", true}};
    // Raised in each round, so the cases write 11 to 18 and a value cannot be mistaken for that of
    // another round.
    int value = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(change[c.failing]);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        WriteBytes(Cur(), onDisk);
        WatchedFiles failing;
        failing.failing = c.failing;
        log_.clear();
        PrefStore t(dir_.string(), Capture(), &failing);
        t.SetInt("ID4", ++value);
        EXPECT_FALSE(t.persistent());
        ASSERT_EQ(log_.size(), 1u);
        EXPECT_NE(log_[0].find(c.step), std::string::npos) << log_[0];
        EXPECT_NE(log_[0].find(std::strerror(EIO)), std::string::npos) << log_[0];
        // Up to and including the failing call the order has to match. What follows is left open,
        // since cleaning up adds calls of its own.
        const std::vector<std::string> upTo(change.begin(), change.begin() + long(c.failing) + 1);
        ASSERT_GE(failing.calls.size(), upTo.size());
        EXPECT_EQ(std::vector<std::string>(failing.calls.begin(), failing.calls.begin() + long(upTo.size())),
                  upTo);
        EXPECT_FALSE(fs::exists(fs::symlink_status(dir_ / PrefStore::kTempFile)));
        {
            PrefStore reader(dir_.string());
            // Only a failure of the last folder sync comes after the rename, so only then does a
            // reader find the new value; in the other cases it gets 0.
            EXPECT_EQ(reader.GetInt("ID4"), c.renamedInPlace ? value : 0);
            // ID3 has to be there in each case, even when the failure comes after prefs.dat was
            // already renamed to prefs.prev.
            EXPECT_EQ(reader.GetInt("ID3"), 2);
        }
        failing.failing = std::size_t(-1);
        // No more failures now. This change also carries ID4, which memory kept though its own
        // write failed.
        t.SetInt("ID5", 1);
        EXPECT_TRUE(t.persistent());
        PrefStore reader(dir_.string());
        EXPECT_EQ(reader.values(), (Values{{"ID2", 2}, {"ID3", 2}, {"ID4", value}, {"ID5", 1}}));
    }
}

TEST_F(PrefStoreTest, TwoGamesOnOneFolderKeepEachOthersKeys) {
    // Both open the store before either writes, then write their own keys in turn as fast as
    // they can: each change has to keep every key the other wrote before it.
    constexpr int kKeys = 150;
    { PrefStore first(dir_.string()); }
    // The pipes make a starting gate: the children report on `ready` that their store is open,
    // then wait on `go` until the parent lets both write.
    int ready[2], go[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(go), 0);
    std::vector<pid_t> children;
    for (const char* who : {"A", "B"}) {
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            PrefStore s(dir_.string(), [](const std::string&) {});
            char c = 'r';
            // The store is already open at this point. A broken pipe ends the child with status 3,
            // apart from the 1 for a failed result. _exit skips the test framework's own shutdown,
            // which belongs to the parent.
            if (::write(ready[1], &c, 1) != 1 || ::read(go[0], &c, 1) != 1) ::_exit(3);
            // Values start at 1, so a lost key, which reads as 0, cannot look like a stored one.
            for (int i = 0; i < kKeys; ++i) s.SetInt(std::string(who) + std::to_string(i), i + 1);
            // The other's keys this game has seen are its own values too.
            ::_exit(s.persistent() && s.values().size() >= std::size_t(kKeys) ? 0 : 1);
        }
        children.push_back(pid);
    }
    char c;
    // One byte arrives from each child, so after two reads both stores are open.
    for (int i = 0; i < 2; ++i) ASSERT_EQ(::read(ready[0], &c, 1), 1);
    // Two bytes, one for each child to take.
    ASSERT_EQ(::write(go[1], "gg", 2), 2);
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    for (int fd : {ready[0], ready[1], go[0], go[1]}) ::close(fd);
    PrefStore s(dir_.string(), Capture());
    std::vector<std::string> lost;
    for (const char* who : {"A", "B"})
        for (int i = 0; i < kKeys; ++i)
            if (s.GetInt(std::string(who) + std::to_string(i)) != i + 1)
                lost.push_back(who + std::to_string(i));
    EXPECT_TRUE(lost.empty()) << lost.size() << " keys lost, first " << lost.front();
    EXPECT_TRUE(log_.empty());

    // A value this game holds already is written again when the other game changed it since.
    PrefStore a(dir_.string()), b(dir_.string());
    // The disk now says 7 while the other store still holds 1 in memory. Skipping the next SetInt
    // because its value equals the one in memory would leave 7 on disk.
    b.SetInt("A0", 7);
    a.SetInt("A0", 1);
    EXPECT_EQ(PrefStore(dir_.string()).GetInt("A0"), 1);
    EXPECT_EQ(a.GetInt("B5"), 6);
}

TEST_F(PrefStoreTest, WriterKilledAtRandomMomentsLeavesOldOrNewValue) {
    sw::test::PrefKillTrial trial(dir_.string(), 20240611u, 4000);
    trial.Run(300);
    // A reference into the trial, so it has to be read while the trial is alive.
    const auto& t = trial.tally();
    std::string problems;
    for (const auto& p : t.problems) problems += p + "\n";
    EXPECT_EQ(t.failures, 0) << problems;
    // Had no kill landed inside a write, zero failures would prove nothing about interrupted
    // writes.
    EXPECT_GT(t.midWrite, 0);  // the kills did land inside writes
    std::cout << "[ kills    ] " << t.trials << " trials, " << t.midWrite << " mid-write (" << t.newSeen
              << " new value), " << t.fallbacks << " previous-generation loads, " << t.failures
              << " failures\n";
}

}  // namespace
