#pragma once
// A colour as the controls take it: red, green, blue 0..255, or automatic (the control's own
// choice: the default cell colour of a grid, the series colour a chart picks).
#include <cstdint>

namespace tavo {

struct Color {
    bool automatic = true;
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    static constexpr Color rgb(int r, int g, int b) {
        return Color{false, static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                     static_cast<std::uint8_t>(b)};
    }
    static constexpr Color autoColor() { return Color{}; }
    // The runtime's RGB() packing: red + green * 256 + blue * 65536.
    constexpr std::uint32_t packed() const {
        return static_cast<std::uint32_t>(red) | (static_cast<std::uint32_t>(green) << 8) |
               (static_cast<std::uint32_t>(blue) << 16);
    }
    friend constexpr bool operator==(const Color&, const Color&) = default;
};

} // namespace tavo
