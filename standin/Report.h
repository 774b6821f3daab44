#pragma once
// The stand-in's report: one "key value" line per observation, in the order they were added.
// Strings are written with \n and \\ escaped, bytes as space-separated hex.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vantor::standin {

class Report {
public:
    void add(const std::string& key, const std::string& value);
    void add(const std::string& key, std::uint64_t value) { add(key, std::to_string(value)); }
    void add(const std::string& key, bool value) { add(key, std::string(value ? "1" : "0")); }
    void addText(const std::string& key, const std::string& text);
    void addHex(const std::string& key, std::uint32_t value);
    void addBytes(const std::string& key, const std::uint8_t* bytes, std::size_t size);
    bool write(const std::string& path) const;

private:
    std::vector<std::string> lines_;
};

} // namespace vantor::standin
