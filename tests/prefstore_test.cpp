#include "platform/PrefStore.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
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

#include "support/PrefKillTrial.h"

namespace fs = std::filesystem;
using sw::PrefStore;
using Values = std::map<std::string, int>;

namespace {

std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

class PrefStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/prefstore_test.XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        root_ = tmpl;
        dir_ = root_ / "prefs";
    }
    void TearDown() override { fs::remove_all(root_); }

    PrefStore::LogFn Capture() {
        return [this](const std::string& l) { log_.push_back(l); };
    }
    fs::path Cur() const { return dir_ / PrefStore::kCurrentFile; }
    fs::path Prev() const { return dir_ / PrefStore::kPreviousFile; }

    // Two generations on disk: the previous one holds `older`, the newest adds ID3.
    void WriteTwoGenerations() {
        PrefStore s(dir_.string(), Capture());
        for (const auto& [k, v] : older_) s.SetInt(k, v);
        s.SetInt("ID3", 2);
        ASSERT_EQ(PrefStore::Decode(ReadBytes(Prev()), decodedPrev_, why_), true);
        ASSERT_EQ(decodedPrev_, older_);
        log_.clear();
    }

    // Opens the store with `newest` as the newest file and the good previous generation beside it.
    Values OpenWithNewest(const std::string& newest, const std::string& prevBytes) {
        WriteBytes(Cur(), newest);
        WriteBytes(Prev(), prevBytes);
        log_.clear();
        PrefStore s(dir_.string(), Capture());
        return s.values();
    }

    fs::path root_, dir_;
    std::vector<std::string> log_;
    const Values older_{{"PolicyAgreed", 1}, {"ID2", 2}, {std::string("nl\nnul\0", 7), -5}};
    Values decodedPrev_;
    std::string why_;
};

TEST_F(PrefStoreTest, ValuesRoundTripAcrossInstances) {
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
    PrefStore s(dir_.string(), Capture());
    EXPECT_TRUE(s.values().empty());
    EXPECT_TRUE(log_.empty());
}

TEST_F(PrefStoreTest, EmptyDirectoryKeepsValuesInMemoryOnly) {
    PrefStore s("", Capture());
    s.SetInt("ID2", 2);
    EXPECT_EQ(s.GetInt("ID2"), 2);
    EXPECT_FALSE(s.persistent());
    EXPECT_TRUE(log_.empty());
}

TEST_F(PrefStoreTest, NewestTruncatedAtEveryLengthFallsBackToPrevious) {
    WriteTwoGenerations();
    const std::string newest = ReadBytes(Cur()), prev = ReadBytes(Prev());
    std::vector<size_t> bad;
    for (size_t len = 0; len < newest.size(); ++len) {
        if (OpenWithNewest(newest.substr(0, len), prev) != older_ || log_.size() != 1) bad.push_back(len);
    }
    EXPECT_TRUE(bad.empty()) << bad.size() << " bad lengths, first " << bad.front();
    EXPECT_NE(log_.back().find("using the previous generation"), std::string::npos) << log_.back();
}

TEST_F(PrefStoreTest, NewestWithAnySingleBitFlipFallsBackToPrevious) {
    WriteTwoGenerations();
    const std::string newest = ReadBytes(Cur()), prev = ReadBytes(Prev());
    std::vector<std::string> bad;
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
    EXPECT_EQ(ReadBytes(Prev()), prev);
    {
        PrefStore s(dir_.string(), Capture());
        EXPECT_EQ(s.GetInt("ID4"), 2);
        EXPECT_EQ(s.GetInt("ID2"), 2);
    }
    WriteBytes(Cur(), "");
    PrefStore s(dir_.string(), Capture());
    EXPECT_EQ(s.values(), older_);
}

TEST_F(PrefStoreTest, BothDamagedAreSetAsideAndTheStoreStartsEmpty) {
    std::string futureVersion = PrefStore::Encode({{"ID2", 2}});
    futureVersion[4] = 2;  // a valid-looking file of a format this build does not know
    std::string wrongChecksum = PrefStore::Encode({{"ID2", 2}});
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
        if (c.prev) WriteBytes(Prev(), *c.prev);
        log_.clear();
        {
            PrefStore s(dir_.string(), Capture());
            EXPECT_TRUE(s.values().empty());
            ASSERT_EQ(log_.size(), 1u);
            EXPECT_NE(log_[0].find("starting empty"), std::string::npos) << log_[0];
            s.SetInt("ID5", 2);
        }
        EXPECT_FALSE(fs::exists(Prev()));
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
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_NE(log_[0].find(dir), std::string::npos) << log_[0];
    EXPECT_NE(log_[0].find(std::strerror(ENOTDIR)), std::string::npos) << log_[0];
}

TEST_F(PrefStoreTest, WriteFailureLogsOnceKeepsTheFileAndRecovers) {
    PrefStore s(dir_.string(), Capture());
    s.SetInt("ID2", 2);
    fs::create_directory(dir_ / PrefStore::kTempFile);  // the temporary file cannot be opened, even as root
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
        auto opened = std::async(std::launch::async, [&] {
            PrefStore s(dir_.string(), Capture());
            s.SetInt("ID5", 2);
            return s.values();
        });
        if (opened.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
            // Let the blocked open go on, so the test can fail instead of hanging.
            int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) ::close(fd);
            opened.wait();
            FAIL() << "opening the store blocked on a FIFO";
        }
        Values got = opened.get();
        EXPECT_EQ(got.count("ID5"), 1u);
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
        fs::remove_all(dir_);
        fs::remove(outside);
        {
            PrefStore s(dir_.string(), Capture());
            s.SetInt("ID2", 2);
        }
        c.plant();
        bool planted = fs::exists(outside);
        auto saved = std::async(std::launch::async, [&] {
            PrefStore s(dir_.string(), Capture());
            s.SetInt("ID3", 3);
            return s.persistent();
        });
        if (saved.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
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
        EXPECT_FALSE(fs::exists(fs::symlink_status(tmp)));
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(Cur())));
        PrefStore again(dir_.string());
        EXPECT_EQ(again.values(), (Values{{"ID2", 2}, {"ID3", 3}}));
    }
}

TEST_F(PrefStoreTest, WriterKilledAtRandomMomentsLeavesOldOrNewValue) {
    sw::test::PrefKillTrial trial(dir_.string(), 20240611u, 4000);
    trial.Run(300);
    const auto& t = trial.tally();
    std::string problems;
    for (const auto& p : t.problems) problems += p + "\n";
    EXPECT_EQ(t.failures, 0) << problems;
    EXPECT_GT(t.midWrite, 0);  // the kills did land inside writes
    std::cout << "[ kills    ] " << t.trials << " trials, " << t.midWrite << " mid-write (" << t.newSeen
              << " new value), " << t.fallbacks << " previous-generation loads, " << t.failures
              << " failures\n";
}

}  // namespace
