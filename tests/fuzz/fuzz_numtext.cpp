// Number text both ways: any text must parse without harm, and a number must come back from its
// general form within the form's precision.
#include "platform/core/numtext.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto parsed = tavo::parseNumber(text);
    const double v = tavo::val(text);
    if (!std::isfinite(v))
        std::abort();
    if (parsed) {
        if (!std::isfinite(*parsed))
            std::abort();
        const auto again = tavo::parseNumber(tavo::formatGeneral(*parsed));
        if (!again || (*parsed != 0 && std::fabs(*again - *parsed) > 1e-14 * std::fabs(*parsed)))
            std::abort();
    }
    if (size >= sizeof(double)) {
        double x;
        std::memcpy(&x, data, sizeof x);
        const std::string e4 = tavo::formatE4(x);
        tavo::formatE8(x);
        if (std::isfinite(x) && std::fabs(x) > 1e-300 && std::fabs(x) < 1.797e308) {
            const auto back = tavo::parseNumber(e4);
            if (!back || std::fabs(*back - x) > 5.0001e-5 * std::fabs(x))
                std::abort();
        }
        tavo::formatFixed(x);
        tavo::formatGeneralSingle(static_cast<float>(x));
        // The 15-digit form of the very largest doubles rounds past the range and reads as overflow.
        if (std::isfinite(x) && std::fabs(x) < 1.7976931348623e308) {
            const auto back = tavo::parseNumber(tavo::formatGeneral(x));
            if (!back || (x != 0 && std::fabs(*back - x) > 1e-14 * std::fabs(x)))
                std::abort();
        }
    }
    return 0;
}
