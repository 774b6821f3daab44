#pragma once
// One node as text, the way the listing and the JSON writer put it: its number and ten values,
// each after a piece of fixed text.
#include "TextOutput.h"
#include "tracks/NodeList.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstring>
#include <deque>
#include <future>
#include <memory>
#include <string_view>
#include <thread>

namespace vantor::tool {

// Fixed text padded to a constant size, so that it is copied with one move; the room after the
// text is scratch.
struct TextPiece {
    static constexpr std::size_t kRoom = 32;
    char text[kRoom] = {};
    std::size_t size = 0;

    template <std::size_t N> constexpr TextPiece(const char (&s)[N]) : size(N - 1) {
        static_assert(N <= kRoom);
        for (std::size_t k = 0; k + 1 < N; ++k)
            text[k] = s[k];
    }
};

inline char* WritePiece(char* p, const TextPiece& piece) {
    std::memcpy(p, piece.text, TextPiece::kRoom);
    return p + piece.size;
}

// Room WriteNodeText needs, for values of at most valueRoom characters (scratch included).
constexpr std::size_t NodeTextRoom(std::size_t valueRoom) {
    return 12 * TextPiece::kRoom + 11 + 10 * valueRoom;
}

// pieces[0], the number, each value (position, orientation, fieldOfView, time, speed) after
// pieces[1] to pieces[10], then pieces[11]. writeValue(char*, const float&) writes a value.
template <class WriteValue>
char* WriteNodeText(char* p, const CameraNode& n, const TextPiece (&pieces)[12],
                    WriteValue writeValue) {
    p = WritePiece(p, pieces[0]);
    p = std::to_chars(p, p + 11, n.number).ptr;
    const auto values = NodeFloats(n);
    for (std::size_t k = 0; k < values.size(); ++k)
        p = writeValue(WritePiece(p, pieces[k + 1]), *values[k]);
    return WritePiece(p, pieces[11]);
}

// Writes the text of every node in order: formatNode(char* p, const CameraNode&) writes one
// node's text (at most room characters, scratch included) and returns its end. Slices of nodes
// are formatted on the machine's cores at once, a few slices ahead of the writing.
template <class FormatNode>
void WriteNodesText(const NodeList& nodes, std::size_t room, TextOutput& out,
                    FormatNode formatNode) {
    constexpr std::size_t kSliceNodes = 8192;
    struct Slice {
        std::unique_ptr<char[]> text;
        std::size_t size = 0;
    };
    const auto format = [&nodes, room, formatNode](std::size_t begin, std::size_t end) {
        Slice slice{std::unique_ptr<char[]>(new char[(end - begin) * room])};
        char* p = slice.text.get();
        for (std::size_t k = begin; k < end; ++k)
            p = formatNode(p, *nodes[k]);
        slice.size = static_cast<std::size_t>(p - slice.text.get());
        return slice;
    };
    // Two slices in flight per core, up to four cores: more brings little and costs memory.
    const std::size_t ahead = 2 * std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    std::deque<std::future<Slice>> pending;
    const auto writeFirst = [&] {
        const Slice slice = pending.front().get();
        pending.pop_front();
        out.append(std::string_view(slice.text.get(), slice.size));
    };
    for (std::size_t begin = 0; begin < nodes.size(); begin += kSliceNodes) {
        if (pending.size() == ahead)
            writeFirst();
        // Formatted here, later, when no thread can be had.
        pending.push_back(std::async(std::launch::async | std::launch::deferred, format, begin,
                                     std::min(nodes.size(), begin + kSliceNodes)));
    }
    while (!pending.empty())
        writeFirst();
}

} // namespace vantor::tool
