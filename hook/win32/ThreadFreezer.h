#pragma once
// Holds every other thread of the process suspended for as long as it lives, so code can be
// rewritten under them, and lets their instruction pointers be moved meanwhile.
#include <cstdint>
#include <vector>

namespace vantor::hook {

class ThreadFreezer {
public:
    ThreadFreezer();
    ~ThreadFreezer();
    ThreadFreezer(const ThreadFreezer&) = delete;
    ThreadFreezer& operator=(const ThreadFreezer&) = delete;

    std::size_t count() const { return threads_.size(); }
    bool instructionPointer(std::size_t i, std::uint32_t& eip) const;
    bool setInstructionPointer(std::size_t i, std::uint32_t eip);

private:
    std::vector<void*> threads_; // suspended thread handles
};

} // namespace vantor::hook
