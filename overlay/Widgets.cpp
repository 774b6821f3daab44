#include "overlay/Widgets.h"

#include "host/HostMemory.h"

#include <imgui.h>

#include <cmath>
#include <cstdint>

namespace vantor {

bool InputFloatField(const char* label, float& value, float step, float fastStep,
                     const char* format) {
    float edited = value;
    if (!ImGui::InputFloat(label, &edited, step, fastStep, format) || !std::isfinite(edited))
        return false;
    value = edited;
    return true;
}

bool SliderFloatField(const char* label, float& value, float min, float max, const char* format) {
    // Clamped here rather than by the slider, which would turn a typed infinity into the limit.
    float edited = value;
    if (!ImGui::SliderFloat(label, &edited, min, max, format) || !std::isfinite(edited))
        return false;
    value = edited < min ? min : edited > max ? max : edited;
    return true;
}

bool HostFlagCheckbox(const char* label, HostAddr byte) {
    bool on = HostRead<std::uint8_t>(byte) != 0;
    if (!ImGui::Checkbox(label, &on))
        return false;
    HostWrite<std::uint8_t>(byte, on ? 1 : 0);
    return true;
}

void PlainText(std::string_view text) {
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
}

} // namespace vantor
