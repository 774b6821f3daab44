#pragma once
// Host values a scenario names: a type and an address that may go through host pointers, as in
// f32:[0xB77F34]+8 (the float 8 bytes into the object whose address is stored at 0xB77F34).
#include "standin/scene/GameMemory.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantor::standin {

enum class HostType { U8, I8, U16, I16, U32, I32, F32 };

std::size_t SizeOf(HostType type);

struct AddressExpr {
    // Applied in order to the base: read the 32-bit pointer at the address, or add an offset.
    struct Step {
        bool deref = false;
        std::int64_t offset = 0;
    };
    std::int64_t base = 0;
    std::vector<Step> steps;
};

struct HostValueRef {
    HostType type = HostType::U32;
    AddressExpr address;
};

// "0xB1D520+228", "[0xB77F34]+8", "[[0xB42E94]+0x3C]+760". Nothing on failure.
std::optional<AddressExpr> ParseAddress(std::string_view text);
// "f32:0xA712AC". Nothing when the text is not of that form.
std::optional<HostValueRef> ParseHostValue(std::string_view text);

// Evaluates the address; fails with a message when it, or a pointer on the way, leaves the host
// image, or when size bytes from it do not fit.
bool ResolveAddress(const AddressExpr& address, std::size_t size, HostAddr& out,
                    std::string& error);
bool ReadHostValue(const HostValueRef& ref, double& out, std::string& error);
// The value must be representable in the type (checked when the scenario is read).
bool WriteHostValue(const HostValueRef& ref, double value, std::string& error);
bool FitsType(HostType type, double value);

// "0A FF 03": bytes as reports and messages show them.
std::string HexBytes(const std::uint8_t* bytes, std::size_t size);

// A number as scenarios write them: decimal or 0x hexadecimal integers, or decimals.
std::optional<double> ParseNumber(std::string_view text);

} // namespace vantor::standin
