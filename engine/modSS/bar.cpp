// Bar and tendon laws. Each law is an ordered case list: the first range (bounds included)
// that holds the strain decides; the products and quotients keep the order of the formulas.
#include "engine/modSS/modSS.h"

#include "platform/core/error51.h"
#include "platform/core/textcode.h"

namespace {

// Doesn't return, which is why fncSSBar and fncSSTendon can end with a call to it instead of a
// return value.
[[noreturn]] void unknownLaw(const char* kind, const std::string& type) {
    tavo::raiseError51(std::string(kind) + " stress-strain law \"" + tavo::visibleText(type) + "\" is unknown.");
}

// Carries tension only: a negative strain, or one beyond the ultimate strain, gives 0.
template <class R> double frp(double e, const R& r) {
    if (0 <= e && e <= r.UltimateStrain) return r.ElasticModulus * e;
    return 0;
}

} // namespace

double fncSSBarFRP(const double& strain, const Bar& bar) { return frp(strain, bar); }
double fncSSTendonFRP(const double& strain, const Tendon& tendon) { return frp(strain, tendon); }

double fncSSBarJSCE(const double& strain, const Bar& bar) {
    const double e = strain;
    const double E = bar.ElasticModulus, fy = bar.YieldStress, ey = bar.YieldStrain;
    const double eu = bar.UltimateStrain;
    // Has to come before the next range, which includes -0.03 and would return -fy there. On the
    // tension side eu itself still gives fy.
    if (e == -0.03) return 0;
    if (-0.03 <= e && e <= -ey) return -fy;
    if (-ey <= e && e <= ey) return E * e;
    if (ey <= e && e <= eu) return fy;
    return 0;
}

double fncSSBarSteel(const double& strain, const Bar& bar) {
    const double e = strain;
    const double E = bar.ElasticModulus, fy = bar.YieldStress, ey = bar.YieldStrain;
    const double fu = bar.UltimateStress, eu = bar.UltimateStrain;
    // Park and Paulay's strain hardening, starting at 0.015 and reaching fu at eu.
    const double r = eu - 0.015;
    // m is chosen so that the factor H is 1 at d = 0, joining the plateau without a jump, and fu /
    // fy at d = r. With eu = 0.115 and fu / fy = 1.5: r = 0.1, q = 4, m = 17 / 0.15 = 113.3, and
    // H(0.1) = 1.667 - 0.167 = 1.5.
    const double q = 30 * r + 1;
    const double m = ((fu / fy) * (q * q) - 60 * r - 1) / (15 * (r * r));
    auto H = [&](double d) { return (m * d + 2) / (60 * d + 2) + d * (60 - m) / (2 * (q * q)); };
    if (e < -0.03) return 0;
    // Compression mirrors the tension curve but ends at -0.03 whatever eu is; -0.03 itself still
    // carries stress.
    if (-0.03 <= e && e <= -0.015) return -fy * H(-e - 0.015);
    if (-0.015 <= e && e <= -ey) return -fy;
    if (-ey <= e && e <= ey) return E * e;
    if (ey <= e && e <= 0.015) return fy;
    if (0.015 <= e && e <= eu) return fy * H(e - 0.015);
    return 0;
}

double fncSSTendonSteel(const double& strain, const Tendon& tendon) {
    const double e = strain;
    const double E = tendon.ElasticModulus, fy = tendon.YieldStress, ey = tendon.YieldStrain;
    const double fu = tendon.UltimateStress, eu = tendon.UltimateStrain;
    if (e == -eu) return 0;
    if (-eu <= e && e <= -ey) return -(fy + ((-e - ey) * (fu - fy)) / (eu - ey));
    if (-ey <= e && e <= ey) return E * e;
    // A straight line from fy to fu: with ey = 0.008, eu = 0.035, fy = 1600 and fu = 1870, a
    // strain of 0.0215 is halfway and gives 1735.
    if (ey <= e && e <= eu) return ((e - ey) * (fu - fy)) / (eu - ey) + fy;
    return 0;
}

double fncSSTendonJSCE(const double& strain, const Tendon& tendon) {
    const double e = strain;
    const double E = tendon.ElasticModulus, fu = tendon.UltimateStress;
    const double eu = tendon.UltimateStrain;
    // B is the strain where the linear part reaches 0.84 * fu, and k the slope from there to 0.93
    // * fu at 0.015. For fu = 1860 and E = 200000, B = 0.007812 and k is about 23289.
    const double B = 0.84 * fu / E;
    const double k = (0.93 - 0.84) * fu / (0.015 - B);
    if (e == -0.03) return 0;
    if (-0.03 <= e && e <= -0.015) return -0.93 * fu;
    if (-0.015 <= e && e <= -B) return -(k * (-e - B) + 0.84 * fu);
    if (-B <= e && e <= B) return E * e;
    if (B <= e && e <= 0.015) return k * (e - B) + 0.84 * fu;
    if (0.015 <= e && e <= eu) return 0.93 * fu;
    return 0;
}

// The names must stay in step with the list in fncMainCheckBar: a law added in only one place is
// either refused by the check or raises the error here.
double fncSSBar(const double& strain, const Bar& bar) {
    const std::string& t = bar.Type;
    if (t == "File") return fncSSBarFile(strain, bar.File);
    if (t == "Elastic") return bar.ElasticModulus * strain;
    if (t == "JSCE (Design)") return fncSSBarJSCE(strain, bar);
    if (t == "Steel Bar") return fncSSBarSteel(strain, bar);
    if (t == "FRP Bar") return fncSSBarFRP(strain, bar);
    unknownLaw("Bar", t);
}

// The same law name can mean another curve than for bars: "Steel Bar" has a sloping line after
// yield here, not a plateau with hardening.
double fncSSTendon(const double& strain, const Tendon& tendon) {
    const std::string& t = tendon.Type;
    if (t == "File") return fncSSTendonFile(strain, tendon.File);
    if (t == "Elastic") return tendon.ElasticModulus * strain;
    if (t == "JSCE (Design)") return fncSSTendonJSCE(strain, tendon);
    if (t == "Steel Bar") return fncSSTendonSteel(strain, tendon);
    if (t == "FRP Bar") return fncSSTendonFRP(strain, tendon);
    unknownLaw("Tendon", t);
}
