#include "hook/win32/ThreadFreezer.h"
#include "tests/support/HookStatusPrinter.h"
#include "tests/win32/HookFixtures.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <optional>

namespace vantor::hook {
namespace {

using test::SuspendCount;

// A thread that runs until the test ends.
class RunningThread {
public:
    RunningThread() {
        thread_ = CreateThread(nullptr, 0, reinterpret_cast<LPTHREAD_START_ROUTINE>(&SpinForever),
                               nullptr, 0, &id_);
    }
    ~RunningThread() {
        TerminateThread(thread_, 0);
        CloseHandle(thread_);
    }
    HANDLE handle() const { return thread_; }
    DWORD id() const { return id_; }

private:
    HANDLE thread_;
    DWORD id_ = 0;
};

// Thread lists as the freezer takes them, with one thread missing from the first (as if it had
// been started just after) or the second list failing.
DWORD hiddenFromFirstList = 0;
int listsTaken = 0;
bool HideOneThreadFromTheFirstList(PageArray<std::uint32_t>& ids) {
    if (!ListOtherThreads(ids))
        return false;
    if (listsTaken++ > 0)
        return true;
    PageArray<std::uint32_t> others;
    for (std::uint32_t id : ids)
        if (id != hiddenFromFirstList)
            others.push(id);
    ids.clear();
    for (std::uint32_t id : others)
        ids.push(id);
    return true;
}
bool FailTheSecondList(PageArray<std::uint32_t>& ids) {
    return listsTaken++ == 0 && ListOtherThreads(ids);
}

TEST(ThreadFreezer, ThreadMissingFromTheFirstListIsHeldToo) {
    RunningThread early, late;
    hiddenFromFirstList = late.id();
    listsTaken = 0;
    DWORD earlyHeld = 0, lateHeld = 0;
    HookStatus status;
    {
        ThreadFreezer freezer(&HideOneThreadFromTheFirstList);
        status = freezer.status();
        earlyHeld = SuspendCount(early.handle());
        lateHeld = SuspendCount(late.handle());
    }
    EXPECT_EQ(status, HookStatus::Ok) << HookStatusText(status);
    EXPECT_GE(listsTaken, 2);
    EXPECT_EQ(earlyHeld, 1u);
    EXPECT_EQ(lateHeld, 1u);
    EXPECT_EQ(SuspendCount(early.handle()), 0u) << "let go when the freezer ends";
    EXPECT_EQ(SuspendCount(late.handle()), 0u) << "let go when the freezer ends";
}

// When one thread cannot be held, the threads held so far are let go at once and the status
// says why; a thread suspended by someone else keeps its own count.
TEST(ThreadFreezer, FailureLetsEveryThreadGo) {
    RunningThread bystander;
    const struct {
        const char* name;
        ListThreadsFn list;
        bool stuckThread;
    } cases[] = {
        {"a thread suspended as often as the system allows", &ListOtherThreads, true},
        {"the second list cannot be had", &FailTheSecondList, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<test::UnsuspendableThread> stuck;
        if (c.stuckThread) {
            stuck.emplace();
            ASSERT_LT(stuck->suspensions(), 1000u) << "no suspension limit to run into";
        }
        listsTaken = 0;
        DWORD bystanderHeld = 0;
        std::size_t held = 0;
        HookStatus status;
        {
            ThreadFreezer freezer(c.list);
            status = freezer.status();
            held = freezer.count();
            bystanderHeld = SuspendCount(bystander.handle());
        }
        EXPECT_EQ(status, HookStatus::ThreadsNotFrozen) << HookStatusText(status);
        EXPECT_EQ(held, 0u);
        EXPECT_EQ(bystanderHeld, 0u);
        if (stuck) { // its own count, probed from above since it cannot go higher
            EXPECT_EQ(ResumeThread(stuck->handle()), stuck->suspensions());
            SuspendThread(stuck->handle());
        }
    }
}

} // namespace
} // namespace vantor::hook
