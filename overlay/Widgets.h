#pragma once
// Dear ImGui widgets with the guards every tab needs: typed numbers that are not finite never
// reach a record, sliders hold typed values to their range, host on/off bytes are read as "zero
// is off" and written as 0 or 1, and text that comes from files or the game is never a format.

#include <imgui.h>

#include <span>
#include <string_view>

namespace vantor {

// InputFloat on a copy of value: a change is written back only when it is finite ("1e39" or
// "nan" typed in leave value as it was). True when value changed.
bool InputFloatField(const char* label, float& value, float step, float fastStep,
                     const char* format = "%.3f");

// The tabs' and popups' common button, 120 x 30 at scale 1.
ImVec2 ButtonSize(float scale);

// A button that removes or resets something is red while hovered or held, and at rest the
// theme's button colour. Push before the button, pop after it.
void PushDangerButtonColours();
void PopDangerButtonColours();

// A grey caption, then a combo of names 180 wide (not scaled). True when another entry is picked.
bool CaptionedCombo(std::string_view caption, const char* label, int& entry,
                    std::span<const char* const> names);

// The Yes and Cancel buttons under a popup's question, 25 below it and 100 apart (scaled).
enum class PopupAnswer { None, Yes, Cancel };
PopupAnswer YesCancelButtons(float scale);

// A caption line drawn as text, then InputFloatField at the given item width. True when value
// changed.
bool CaptionedFloatField(std::string_view caption, const char* label, float& value, float width,
                         float step = 0.1f, float fastStep = 0.3f);

// SliderFloat whose typed values (Ctrl+click) are held to [min, max]; a value that is not finite
// is discarded. The value is written at the end of the track away from the grab (see
// SliderValueTextX), so the grab never hides it. True when value changed.
bool SliderFloatField(const char* label, float& value, float min, float max,
                      const char* format = "%.3f");

// Where a slider's value text starts: at the left end of the frame while the grab is in the
// right half (fraction, 0 to 1, of the way along the track), else at the right end.
float SliderValueTextX(float frameMinX, float frameMaxX, float padding, float textWidth,
                       float fraction);

// A button of the given size whose label is drawn in the small font when, in the current one, it
// would leave less than the frame padding free at either side.
bool FittedButton(const char* label, ImVec2 size);

// TableSetColumnIndex, with the cell's first line of text at the top of the cell as in the
// row's first cell: Dear ImGui lowers the first text of each later cell to the text baseline of
// the framed widgets in the cells before it, which put those cells' captions, and everything
// under them, FramePadding.y lower than the first column's.
void TableCell(int column);

// Text drawn as it stands.
void PlainText(std::string_view text);

// A selectable row showing text as it stands: a "##" in a file's or the game's name neither hides
// part of it nor changes the row's identifier, which is its index. True when clicked.
bool PlainSelectable(int index, std::string_view text, bool selected);

// Moves the cursor by an amount (already scaled) from where it stands in the current window.
void MoveCursorRight(float amount);
void MoveCursorDown(float amount);

} // namespace vantor
