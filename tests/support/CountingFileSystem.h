#pragma once
// A file system that hands everything to another and counts what passes: the bytes read and the
// files replaced, so a test can tell a refusal from a read and a write from none.
#include "tests/support/ForwardingFileSystem.h"

#include <string>
#include <vector>

namespace vantor::test {

class CountingFileSystem final : public ForwardingFileSystem {
public:
    using ForwardingFileSystem::ForwardingFileSystem;

    std::uint64_t bytesRead = 0;
    std::vector<std::string> replaced; // the paths of replacements asked for, in order

    std::unique_ptr<InputFile> openForReading(const char* path) override {
        class Counted final : public InputFile {
        public:
            Counted(std::unique_ptr<InputFile> in, std::uint64_t& total)
                : in_(std::move(in)), total_(total) {}
            std::size_t read(void* out, std::size_t size) override {
                const std::size_t got = in_->read(out, size);
                total_ += got;
                return got;
            }
            std::uint64_t size() const override { return in_->size(); }

        private:
            std::unique_ptr<InputFile> in_;
            std::uint64_t& total_;
        };
        auto in = ForwardingFileSystem::openForReading(path);
        return in ? std::make_unique<Counted>(std::move(in), bytesRead) : nullptr;
    }
    bool replaceFileWith(const char* path,
                         const std::function<bool(OutputFile&)>& content) override {
        replaced.emplace_back(path);
        return ForwardingFileSystem::replaceFileWith(path, content);
    }
};

} // namespace vantor::test
