// Replacing a file through the platform's file system: what may be replaced, what is refused and
// left exactly as it was, and that no temporary file survives either way.
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#ifndef _WIN32
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#endif

namespace vantor {
namespace {

namespace sfs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// The two contents differ in bytes and in length, so a file that was replaced and one that was
// left alone read back differently; kOld is what every target that must survive is planted with.
const Bytes kNew = {'n', 'e', 'w'};
const Bytes kOld = {'o', 'l', 'd', '!'};

// Looks only at the folder's top level, taking any name that starts with ".vantor-" as a leftover
// temporary file (rfind at position 0 is a starts-with test); an empty folder passes, and the
// cases' planted "*.tmp" names do not match.
bool NoTemporaryFileLeft(const sfs::path& folder) {
    for (const auto& entry : sfs::directory_iterator(folder))
        if (entry.path().filename().string().rfind(".vantor-", 0) == 0)
            return false;
    return true;
}

TEST(FileReplace, OnlyARegularWritableFileOrNothingIsReplaced) {
    struct Case {
        const char* what;
        std::string name;
        // Puts what the case needs in the folder; false when the system does not allow it here.
        std::function<bool(test::TempFolder&)> plant;
        bool replaced;
        // What must still hold afterwards (a refused target, anything planted beside it).
        std::function<void(test::TempFolder&)> check;
    };
    // Builds a check that the named file still holds kOld; it is used only by the non-Windows
    // cases.
    [[maybe_unused]] const auto unchanged = [](const std::string& name) {
        return [name](test::TempFolder& f) { EXPECT_EQ(f.readBytes(name), kOld); };
    };
    const auto nothing = [](test::TempFolder&) {};
    // Sets the permissions outright rather than adding to them, so the result is exactly p.
    const auto perms = [](test::TempFolder& f, const std::string& name, sfs::perms p) {
        sfs::permissions(f.at(name), p);
    };
    // No write bit for anyone: a replacement must be refused rather than forced.
    const sfs::perms readOnly =
        sfs::perms::owner_read | sfs::perms::group_read | sfs::perms::others_read;

    std::vector<Case> cases = {
        {"no file yet", "new.bin", [](test::TempFolder&) { return true; }, true, nothing},
        {"a file", "old.bin",
         [](test::TempFolder& f) {
             // The planted file is far longer than the three new bytes, so a write in place that
             // did not cut the file short would fail the read-back comparison.
             f.writeBytes("old.bin", Bytes(5000, 'x')); // longer: no tail may stay
             return true;
         },
         true, nothing},
        {"a read-only file", "ro.bin",
         [&](test::TempFolder& f) {
             f.writeBytes("ro.bin", kOld);
             perms(f, "ro.bin", readOnly);
             return true;
         },
         false,
         [&](test::TempFolder& f) {
             EXPECT_EQ(f.readBytes("ro.bin"), kOld);
             perms(f, "ro.bin", readOnly | sfs::perms::owner_write); // so it can be removed
         }},
        {"a folder", "dir.bin",
         [](test::TempFolder& f) { return sfs::create_directory(f.at("dir.bin")); }, false,
         [](test::TempFolder& f) { EXPECT_TRUE(sfs::is_directory(f.at("dir.bin"))); }},
        {"what an earlier save left at the old temporary name", "x.bin",
         [](test::TempFolder& f) {
             // A folder sitting at the name "x.bin.tmp" must neither block the save nor be
             // disturbed by it.
             sfs::create_directory(f.at("x.bin.tmp"));
             f.writeBytes("x.bin", kOld);
             return true;
         },
         true, [](test::TempFolder& f) { EXPECT_TRUE(sfs::is_directory(f.at("x.bin.tmp"))); }},
#ifdef _WIN32
        {"the null device", "NUL", [](test::TempFolder&) { return true; }, false, nothing},
#else
        {"a link to a file", "link.bin",
         [](test::TempFolder& f) {
             f.writeBytes("victim", kOld);
             sfs::create_symlink("victim", f.at("link.bin"));
             return true;
         },
         false,
         [&](test::TempFolder& f) {
             EXPECT_TRUE(sfs::is_symlink(f.at("link.bin")));
             unchanged("victim")(f);
         }},
        {"a link to nowhere", "dangling.bin",
         [](test::TempFolder& f) {
             sfs::create_symlink("nowhere", f.at("dangling.bin"));
             return true;
         },
         false, [](test::TempFolder& f) { EXPECT_FALSE(sfs::exists(f.at("nowhere"))); }},
        {"a link planted at the old temporary name", "planted.bin",
         [](test::TempFolder& f) {
             f.writeBytes("victim", kOld);
             // The save must not follow this link: the victim it points at still holds kOld
             // afterwards.
             sfs::create_symlink("victim", f.at("planted.bin.tmp"));
             return true;
         },
         true, unchanged("victim")},
        {"a pipe", "pipe.bin",
         [](test::TempFolder& f) { return mkfifo(f.at("pipe.bin").c_str(), 0666) == 0; }, false,
         [](test::TempFolder& f) { EXPECT_TRUE(sfs::is_fifo(f.at("pipe.bin"))); }},
        {"a device (the null device's numbers)", "null",
         [](test::TempFolder& f) {
             // Making a device node usually needs privileges; when mknod fails the case is
             // reported and skipped, not failed.
             return mknod(f.at("null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
         },
         false, [](test::TempFolder& f) { EXPECT_TRUE(sfs::is_character_file(f.at("null"))); }},
        // Names at the system's limit: a temporary name made by appending to them would not fit.
        {"a name of 252 bytes", std::string(252, 'a'), [](test::TempFolder&) { return true; }, true,
         nothing},
        {"a name of 255 bytes", std::string(255, 'b'),
         [](test::TempFolder& f) {
             // An existing file whose name is already at the limit must still be replaced, so the
             // temporary name cannot be this name with something appended.
             f.writeBytes(std::string(255, 'b'), kOld);
             return true;
         },
         true, nothing},
#endif
    };

    // Each case gets a fresh folder, so nothing one case plants or leaves can affect the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempFolder folder;
        // A plant that the system refuses is printed and skipped rather than counted as a failure.
        if (!c.plant(folder)) {
            std::printf("  not tried here: %s\n", c.what);
            continue;
        }
        EXPECT_EQ(folder.fileSystem().replaceFile(c.name.c_str(), kNew.data(), kNew.size()),
                  c.replaced);
        // The new content is checked only where replacement is expected; refused targets are
        // checked by the case's own check.
        if (c.replaced) {
            EXPECT_EQ(folder.readBytes(c.name), kNew);
        }
        c.check(folder);
        // Checked on success and on refusal alike.
        EXPECT_TRUE(NoTemporaryFileLeft(folder.path()));
    }
}

#ifndef _WIN32
// A write that fails halfway (here the file size limit) leaves the old file and no temporary one.
TEST(FileReplace, AFailedWriteLeavesTheOldFileAndNoTemporaryFile) {
    test::TempFolder folder;
    folder.writeBytes("old.bin", kOld);
    // 64 KiB, well past the 4096-byte limit set below, so the write fails partway.
    const Bytes big(1 << 16, 'x');

    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    rlimit small = before;
    // Only the soft limit is lowered, so an unprivileged process can restore it afterwards.
    small.rlim_cur = 4096;
    // By default SIGXFSZ ends the process when the limit is passed; ignoring it makes the write
    // fail with an error instead.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool replaced = folder.fileSystem().replaceFile("old.bin", big.data(), big.size());
    // The old limit and handler are restored before any assertion, so the checks and the folder's
    // cleanup run without the limit.
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(replaced);
    EXPECT_EQ(folder.readBytes("old.bin"), kOld);
    EXPECT_TRUE(NoTemporaryFileLeft(folder.path()));
}
#endif

} // namespace
} // namespace vantor
