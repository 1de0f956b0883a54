#pragma once
// Sizes kept in settings and in the control models are twips (1440 per inch). On screen we use
// Qt's device-independent pixels, which stand for 96 dpi: 15 twips each. This is the one place
// where the two meet.
#include <cmath>

namespace tavo {

constexpr int kTwipsPerPixel = 15;

// Rounded to the nearest pixel; negative sizes stay negative.
constexpr int twipsToPixels(double twips)
{
    const double px = twips / kTwipsPerPixel;
    return static_cast<int>(px < 0 ? px - 0.5 : px + 0.5);
}

constexpr double pixelsToTwips(double pixels) { return pixels * kTwipsPerPixel; }

} // namespace tavo
