#pragma once
// Names that become file names in one of the tool's folders (a typed track name, a material's
// name from the game's memory), and the paths formed from them.
#include <cstddef>
#include <string_view>

namespace vantor {

// Whether name can only ever name a file inside the folder it is put in: not empty; no "\",
// "/" or ":"; no ".."; no control bytes; not ending in a dot or a space (which Windows drops);
// not a reserved device name (CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9, in any case),
// alone or with an extension ("con.bin").
bool IsPlainFileName(std::string_view name);

// Forms "<folder>\<name><suffix>" into out; false when it does not fit in capacity characters
// with the terminator, so a long name is refused rather than cut to another file's name.
bool FormFilePath(char* out, std::size_t capacity, std::string_view folder, std::string_view name,
                  std::string_view suffix);

template <std::size_t N>
bool FormFilePath(char (&out)[N], std::string_view folder, std::string_view name,
                  std::string_view suffix) {
    return FormFilePath(out, N, folder, name, suffix);
}

} // namespace vantor
