#include "overlay/OverlayScale.h"

#include <algorithm>
#include <cmath>

namespace vantor {

namespace {
constexpr int kFullOversample = 8; // the most the glyph rasteriser supports
}

float EffectiveUIScale(float uiScale) {
    if (!std::isfinite(uiScale) || uiScale <= 0.0f)
        return 1.0f;
    return std::clamp(uiScale, kMinUIScale, kMaxUIScale);
}

int FontOversample(float uiScale) {
    // Rounded down: size x scale x oversample stays at or below size x 8.
    const int oversample = static_cast<int>(kFullOversample / EffectiveUIScale(uiScale));
    return std::clamp(oversample, 1, kFullOversample);
}

} // namespace vantor
