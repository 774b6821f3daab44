// The start-up log: lines wait until the LogFile setting is known, then go to the file at each
// flush, or nowhere; the file stays small whatever is added, one line an entry.
#include "base/StartupLog.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace vantor {
namespace {

constexpr const char* kLog = "scripts\\Vantor\\Vantor.log";

class StartupLogTest : public ::testing::Test {
protected:
    test::TempFolder folder;
    StartupLog log;

    std::string File() const { return folder.exists(kLog) ? folder.readText(kLog) : "<none>"; }
};

TEST_F(StartupLogTest, LinesWaitForTheSettingThenReachTheFileAtEachFlush) {
    folder.writeText(kLog, "the log of the last start\r\n");
    log.add("first");
    log.add("second");
    EXPECT_TRUE(log.flush()); // nothing decided yet: nothing written
    EXPECT_EQ(File(), "the log of the last start\r\n");

    log.open(folder.fileSystem(), kLog, true);
    EXPECT_EQ(File(), "the log of the last start\r\n");
    EXPECT_TRUE(log.flush());
    EXPECT_EQ(File(), "first\r\nsecond\r\n"); // replaced, not appended to

    log.add("third");
    EXPECT_EQ(File(), "first\r\nsecond\r\n");
    EXPECT_TRUE(log.flush());
    EXPECT_EQ(File(), "first\r\nsecond\r\nthird\r\n");
}

TEST_F(StartupLogTest, OffWritesNothingAndKeepsNothing) {
    log.add("first");
    log.open(folder.fileSystem(), kLog, false);
    log.add("second");
    log.open(folder.fileSystem(), kLog, true); // the first decision stands
    EXPECT_TRUE(log.flush());
    EXPECT_FALSE(folder.exists(kLog));
    EXPECT_EQ(log.text(), "");
}

TEST_F(StartupLogTest, AFlushThatFailsIsTriedAgainByTheNext) {
    log.open(folder.fileSystem(), kLog, true);
    log.add("line");
    EXPECT_FALSE(log.flush()); // its folder is not there yet
    folder.writeText("scripts\\Vantor\\other", "");
    EXPECT_TRUE(log.flush());
    EXPECT_EQ(File(), "line\r\n");
}

TEST_F(StartupLogTest, EachEntryIsOneLineOfBoundedLength) {
    log.add("a\nb\r\x01"
            "c\td");
    log.add(std::string(1000, 'x'));
    EXPECT_EQ(log.text(), "a b  c d\r\n" + std::string(StartupLog::kMaxLineBytes, 'x') + "\r\n");
}

TEST_F(StartupLogTest, TheFileNeverOutgrowsItsBoundAndSaysWhatItDropped) {
    folder.writeText(kLog, "");
    log.open(folder.fileSystem(), kLog, true);
    const std::string line(98, 'x'); // 100 bytes a line with its end
    for (int k = 0; k < 1000; ++k)
        log.add(line);
    ASSERT_TRUE(log.flush());
    const std::string file = File();
    EXPECT_LE(file.size(), StartupLog::kMaxBytes);
    const std::size_t kept = file.find('(') / 100;
    EXPECT_GT(kept, 150u);
    EXPECT_EQ(file.substr(kept * 100), std::string("(").append(std::to_string(1000 - kept)) +
                                           " more lines not kept: the log is full)\r\n");
}

// A fault that recurs (a setting that cannot be saved, at each step of its slider) is told once,
// and does not rewrite the file each time, also once the log is full.
TEST_F(StartupLogTest, ALineGivenOnceIsToldOnce) {
    folder.writeText(kLog, "");
    log.open(folder.fileSystem(), kLog, true);
    EXPECT_TRUE(log.addOnce("cannot save"));
    log.add("other");
    EXPECT_FALSE(log.addOnce("cannot save"));
    EXPECT_TRUE(log.addOnce("cannot save either"));
    EXPECT_EQ(log.text(), "cannot save\r\nother\r\ncannot save either\r\n");

    for (std::size_t k = 0; k < StartupLog::kMaxBytes / 10; ++k)
        log.add("filler");
    EXPECT_TRUE(log.addOnce("told when full"));
    ASSERT_TRUE(log.flush());
    const std::string full = File();
    folder.writeText(kLog, "replaced by the player");
    EXPECT_FALSE(log.addOnce("told when full"));
    EXPECT_FALSE(log.addOnce("cannot save"));
    EXPECT_TRUE(log.flush());
    EXPECT_EQ(File(), "replaced by the player");
    EXPECT_EQ(log.text(), full);
}

TEST(StartupLogHex, AddressesAreWrittenWithEightDigits) {
    EXPECT_EQ(Hex32(0x47E926), "0x0047E926");
    EXPECT_EQ(Hex32(0xFFFFFFFF), "0xFFFFFFFF");
    EXPECT_EQ(Hex32(0), "0x00000000");
}

} // namespace
} // namespace vantor
