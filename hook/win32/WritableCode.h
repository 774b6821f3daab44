#pragma once
// Code made writable for a while. Protection is changed page by page, and each page gets its own
// old protection back (a range across a page boundary may span pages that differ).
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vantor::hook {

class WritableCode {
public:
    WritableCode() = default;
    ~WritableCode(); // restores every page it changed, in reverse order
    WritableCode(const WritableCode&) = delete;
    WritableCode& operator=(const WritableCode&) = delete;

    // Makes every page of [at, at + size) writable. A page whose protection cannot be changed
    // counts only if it is writable already. False when some page is not writable; the pages
    // changed so far are restored all the same.
    bool makeWritable(void* at, std::size_t size);

private:
    struct Page {
        std::uintptr_t base;
        unsigned long oldProtection;
    };
    std::vector<Page> changed_; // restored last to first, so a page changed twice ends as it began
};

} // namespace vantor::hook
