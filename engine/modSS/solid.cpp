// Solid (concrete) laws, compression positive. Every law but "Elastic" gives 0 below the
// flexural strain. Products and quotients keep the order of the formulas.
#include "engine/modSS/modSS.h"

#include "engine/modMain/model.h"
#include "platform/core/error51.h"
#include "platform/core/textcode.h"
#include "platform/core/host.h"
#include "platform/core/numtext.h"
#include "tavo_version.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <unordered_map>

SSConfinementState SSConfinement;
bool gSSConfinementCancelled = false;

namespace {

// N/mm² <-> kgf/cm², in this order of operations.
inline double toKgf(double v) { return v / 9.8 * 100; }
inline double toNmm(double s) { return s * 9.8 / 100; }

// Constants of "Muguruma (Plane)" for one strength; they, the area sum included, depend on
// nothing else. They are kept per strength (bit for bit), so solids of different strengths do
// not recompute them at every call.
struct Muguruma {
    double Fc = 0, Ec = 0, e0 = 0, eu = 0, a = 0, Sd = 0;
};

uint64_t bitsOf(double x) {
    uint64_t b;
    std::memcpy(&b, &x, sizeof b);
    return b;
}

// Every strength met, and a small direct-mapped table in front of it that the calls of a
// section evaluation hit without a hash-map lookup.
struct MugurumaCache {
    struct Slot {
        uint64_t bits = 0;
        bool used = false;
        Muguruma m;
    };
    std::array<Slot, 16> slots;
    std::unordered_map<uint64_t, Muguruma> byStrength;
};
MugurumaCache gMuguruma;
// A model has few distinct strengths; a plot or a fuzzer with endless new ones starts afresh.
constexpr std::size_t kMugurumaCacheLimit = 4096;

Muguruma mugurumaConstants(double fc) {
    Muguruma m;
    m.Fc = toKgf(fc);
    m.Ec = 231000 * std::sqrt(m.Fc / 200);
    m.e0 = (m.Fc / 1000 + 1) * 0.0013;
    m.eu = (1 - m.Fc / 2000) * 0.00413;
    m.a = (m.Fc - m.e0 * m.Ec) / (m.e0 * m.e0);
    auto s = [&](double e) { return m.a * (e * e) + m.Ec * e; };
    // Trapezoids of width h; the strain advances by repeated addition, as the sum was defined.
    const double h = 0.00001;
    double A = 0;
    // A strength the job's check refuses: the sum would take too long or never end.
    if (!(fncSSMugurumaTrapezoids(fc) <= kSSMugurumaMaxTrapezoids)) A = std::numeric_limits<double>::quiet_NaN();
    else
        for (double e = 0.00001; e <= m.e0; e = e + h) A = (s(e - h) + s(e)) * h / 2 + A;
    m.Sd = 2 * (A - m.e0 * m.Fc) / (m.e0 + m.eu) + m.Fc;
    return m;
}

const Muguruma& mugurumaFor(double fc) {
    MugurumaCache& c = gMuguruma;
    const uint64_t bits = bitsOf(fc);
    MugurumaCache::Slot& slot = c.slots[(bits ^ (bits >> 17) ^ (bits >> 40)) & 15];
    if (slot.used && slot.bits == bits) return slot.m;
    auto it = c.byStrength.find(bits);
    if (it == c.byStrength.end()) {
        if (c.byStrength.size() >= kMugurumaCacheLimit) c.byStrength.clear();
        it = c.byStrength.emplace(bits, mugurumaConstants(fc)).first;
    }
    slot = {bits, true, it->second};
    return slot.m;
}

// The confinement questions. Returns false when the user cancelled.
bool askConfinement(const Solid& solid) {
    tavo::Host& h = tavo::host();
    const std::string title = TAVO_APP_TITLE;
    double strength = 0, strain = 0;
    while (strength == 0 && strain == 0) {
        h.messageBox("Volumetric ratio = 4As/(s*D), given value is " +
                         tavo::formatGeneral(solid.VolumetricRatio) + ".",
                     tavo::mb::Information, title);
        bool cancelled = false;
        const std::string answer =
            h.inputBox("Rectangular (r) or Circular (c) ?", "Section Shape", "r", &cancelled);
        if (cancelled) return false;
        if (answer == "R" || answer == "r") {
            h.messageBox("Rectangular section is selected.", tavo::mb::Information, title);
            strength = 0.2;
            strain = 0.4;
        } else if (answer == "C" || answer == "c") {
            h.messageBox("Circular section is selected.", tavo::mb::Information, title);
            strength = 1;
            strain = 1;
        } else {
            h.messageBox("Press \"r\" or \"c\".", tavo::mb::Information, title);
        }
    }
    double tie = 0;
    while (tie == 0) {
        bool cancelled = false;
        const std::string answer =
            h.inputBox("Yield stress of confining tie ?", "Yield stress", "300", &cancelled);
        if (cancelled) return false;
        tie = toKgf(tavo::parseNumber(answer).value_or(0));
    }
    SSConfinement.StrengthFactor = strength;
    SSConfinement.StrainFactor = strain;
    SSConfinement.TieYieldStress = tie;
    return true;
}

// The job state a Cancel of the questions left: while it lasts, the cancel answers every call.
int16_t cancelledIn = JobEnded;

// Asks the confinement questions unless a Cancel is still the answer; true when the law has
// no answers (it then gives 0). A Cancel ends a running or paused job; outside a job (a
// material chart) the state is left alone.
bool confinementRefused(const Solid& solid) {
    if (gSSConfinementCancelled && gJobState == cancelledIn) return true;
    gSSConfinementCancelled = false;
    if (askConfinement(solid)) return false;
    gSSConfinementCancelled = true;
    if (gJobState == JobRunning || gJobState == JobPaused) gJobState = JobEnded;
    cancelledIn = gJobState;
    return true;
}

[[noreturn]] void unknownLaw(const std::string& type) {
    tavo::raiseError51("Solid stress-strain law \"" + tavo::visibleText(type) + "\" is unknown.");
}

} // namespace

double fncSSMugurumaTrapezoids(double ultimateStress) {
    const double Fc = toKgf(ultimateStress);
    const double e0 = (Fc / 1000 + 1) * 0.0013;
    return e0 / 0.00001;
}

double fncSSSolidJSCE(const double& strain, const Solid& solid) {
    const double e = strain;
    const double fc = solid.UltimateStress;
    if (e < solid.FlexuralStrain) return 0;
    if (e <= 0) return solid.ElasticModulus * e;
    if (0 <= e && e <= 0.002) return (fc * 0.85 * e / 0.002) * (2 - e / 0.002);
    if (0.002 <= e && e <= 0.0035) return 0.85 * fc;
    return 0;
}

double fncSSSolidEFunction(const double& strain, const Solid& solid) {
    const double e = strain;
    if (e < solid.FlexuralStrain) return 0;
    const double r = e / 0.002609;
    return solid.UltimateStress * ((std::exp(-0.812 * r) - std::exp(-1.218 * r)) * 6.75);
}

double fncSSSolidMuguruma(const double& strain, const Solid& solid) {
    const double e = strain;
    const Muguruma& m = mugurumaFor(solid.UltimateStress);
    double s;
    if (e < solid.FlexuralStrain) s = 0;
    else if (e <= 0) s = m.Ec * e;
    else if (0 <= e && e <= m.e0) s = m.a * (e * e) + m.Ec * e;
    else if (m.e0 <= e && e <= m.eu) s = (m.Sd - m.Fc) / (m.eu - m.e0) * (e - m.e0) + m.Fc;
    else if (m.eu <= e && e <= 0.01) s = m.Sd / (m.eu - 0.01) * (e - 0.01);
    else s = 0;
    return toNmm(s);
}

double fncSSSolidRestoration(const double& strain, const Solid& solid) {
    const double e = strain;
    const double Fc = toKgf(solid.UltimateStress);
    const double Ec = toKgf(solid.ElasticModulus);
    if (SSConfinement.StrengthFactor == 0 || SSConfinement.StrainFactor == 0 ||
        SSConfinement.TieYieldStress == 0) {
        if (confinementRefused(solid)) return 0;
    }
    const double k1 = SSConfinement.StrengthFactor;
    const double k2 = SSConfinement.StrainFactor;
    const double fyt = SSConfinement.TieYieldStress;
    const double rho = solid.VolumetricRatio;
    const double fcc = k1 * 3.8 * rho * fyt + Fc;
    const double ecc = k2 * 0.033 * rho * fyt / Fc + 0.002;
    const double Z = Fc * Fc * 11.2 / (fyt * rho);
    const double eend = fcc * 0.2 / Z + ecc;
    const double n = (Ec * ecc) / (Ec * ecc - fcc);
    double s;
    if (e < solid.FlexuralStrain) s = 0;
    else if (e <= 0) s = Ec * e;
    else if (0 <= e && e <= ecc) s = Ec * e * (1 - (1 / n) * std::pow(e / ecc, n - 1));
    else if (ecc <= e && e <= eend) s = fcc - (e - ecc) * Z;
    else s = 0;
    return toNmm(s);
}

double fncSSSolid(const double& strain, const Solid& solid) {
    const std::string& t = solid.Type;
    if (t == "File") return fncSSSolidFile(strain, solid.File);
    if (t == "Elastic") return solid.ElasticModulus * strain;
    if (t == "JSCE (Design)") return fncSSSolidJSCE(strain, solid);
    if (t == "e Function (Plane)") return fncSSSolidEFunction(strain, solid);
    if (t == "Muguruma (Plane)") return fncSSSolidMuguruma(strain, solid);
    if (t == "Restoration (Confined)") return fncSSSolidRestoration(strain, solid);
    unknownLaw(t);
}
