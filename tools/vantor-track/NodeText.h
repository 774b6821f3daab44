#pragma once
// One node as text, the way the listing and the JSON writer put it: its number and ten values,
// each after a piece of fixed text.
#include "TextOutput.h"
#include "tracks/NodeList.h"
#include "tracks/TrackFocus.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstring>
#include <functional>
#include <type_traits>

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
// pieces[1] to pieces[10], then pieces[11] unless `close` is false. writeValue(char*, const
// float&) writes a value.
template <class WriteValue>
char* WriteNodeText(char* p, const CameraNode& n, const TextPiece (&pieces)[12],
                    WriteValue writeValue, bool close = true) {
    p = WritePiece(p, pieces[0]);
    p = std::to_chars(p, p + 11, n.number).ptr;
    const auto values = NodeFloats(n);
    for (std::size_t k = 0; k < values.size(); ++k)
        p = writeValue(WritePiece(p, pieces[k + 1]), *values[k]);
    return close ? WritePiece(p, pieces[11]) : p;
}

// Room WriteFocusText needs, for values of at most valueRoom characters (scratch included).
constexpr std::size_t FocusTextRoom(std::size_t valueRoom) {
    return 6 * TextPiece::kRoom + 5 * valueRoom;
}

// A node's five focus values, each after pieces[0] to pieces[4], then pieces[5].
template <class WriteValue>
char* WriteFocusText(char* p, const DofValues& f, const TextPiece (&pieces)[6],
                     WriteValue writeValue) {
    const auto values = DofFloats(f);
    for (std::size_t k = 0; k < values.size(); ++k)
        p = writeValue(WritePiece(p, pieces[k]), *values[k]);
    return WritePiece(p, pieces[5]);
}

// Appends the text of `slices` slices to out in order. formatSlice(char* p, std::size_t slice)
// writes one slice's text (at most sliceRoom characters, scratch included) at p and returns its
// end. Slices are formatted on the machine's cores at once, a few ahead of the writing, into
// buffers that are used again and again.
void WriteSlicesInOrder(std::size_t slices, std::size_t sliceRoom, TextOutput& out,
                        const std::function<char*(char*, std::size_t)>& formatSlice);

// Writes the text of every node in order: formatNode(char* p, const CameraNode&), or with the
// node's index as a third argument, writes one node's text (at most room characters, scratch
// included) and returns its end.
template <class FormatNode>
void WriteNodesText(const NodeList& nodes, std::size_t room, TextOutput& out,
                    FormatNode formatNode) {
    constexpr std::size_t kSliceNodes = 8192;
    WriteSlicesInOrder((nodes.size() + kSliceNodes - 1) / kSliceNodes, kSliceNodes * room, out,
                       [&nodes, formatNode](char* p, std::size_t slice) {
                           const std::size_t end =
                               std::min(nodes.size(), (slice + 1) * kSliceNodes);
                           for (std::size_t k = slice * kSliceNodes; k < end; ++k) {
                               if constexpr (std::is_invocable_v<FormatNode, char*,
                                                                 const CameraNode&, std::size_t>)
                                   p = formatNode(p, *nodes[k], k);
                               else
                                   p = formatNode(p, *nodes[k]);
                           }
                           return p;
                       });
}

} // namespace vantor::tool
