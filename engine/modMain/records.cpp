/*
 * Describes each stored field of the five object records as one table row with a name, type,
 * default and member pointer, so that callers can reach a field by index or by name. A call by
 * object kind (0 to 4) picks its table through a switch; a call by record type goes through
 * fieldsOf. Values then pass through Field::text and Field::setText, where the member pointer that
 * is set decides the conversion. defaultRecord feeds the default texts through the same setText.
 * The tables are constants, so nothing has to be set up first.
 */
#include "engine/modMain/records.h"

#include "platform/core/error51.h"
#include "platform/core/numtext.h"

#include <array>
#include <charconv>
#include <limits>

namespace {

// The inner braces fill the FieldDesc base while the three member pointers start as null; the one
// set afterwards is what text() and setText() go by. The default is passed twice, as a number and
// as text, and nothing compares the two, so they must be changed together.
template <class R>
constexpr Field<R> i16(const char* name, int16_t R::*m, int16_t def, const char* defText) {
    Field<R> f{{name, FieldType::Int16, defText, double(def)}};
    f.int16Member = m;
    return f;
}

template <class R>
constexpr Field<R> dbl(const char* name, double R::*m, double def, const char* defText) {
    Field<R> f{{name, FieldType::Double, defText, def}};
    f.doubleMember = m;
    return f;
}

template <class R>
constexpr Field<R> txt(const char* name, std::string R::*m, const char* def,
                       FieldType type = FieldType::Text) {
    // A text has no numeric default, so defaultValue is 0. Variant differs from Text only in its
    // type tag; both are held through textMember.
    Field<R> f{{name, type, def, 0}};
    f.textMember = m;
    return f;
}

// The solid's tension defaults: -0.42 * 30^(2/3) and that value / 28000, as doubles.
constexpr double kSolidFlexuralStress = -4.055055415343644;
constexpr double kSolidFlexuralStrain = -0.00014482340769084444;
// 3.14159265358979 * 23^2 / 4 in double arithmetic.
constexpr double kTendonSheathArea = 415.4756284372497;

// A row's position is the index used by storedField and storedFieldIndex, so moving a row moves
// the field for every caller. The array length is deduced, and storedFieldCount follows a new row
// by itself. Top and Bottom have no row because they are computed.
constexpr std::array kBeamFields{
    i16<Beam>("Use", &Beam::Use, 1, "1"),
    dbl<Beam>("Span", &Beam::Span, 10000, "10000"),
    dbl<Beam>("FlexuralSpan", &Beam::FlexuralSpan, 3000, "3000"),
    dbl<Beam>("ShearSpan", &Beam::ShearSpan, 3500, "3500"),
    i16<Beam>("HalfSpanFiberNumber", &Beam::HalfSpanFiberNumber, 100, "100"),
    dbl<Beam>("HalfSpanFiberLength", &Beam::HalfSpanFiberLength, 50, "50"),
};

// The texts of the two flexural defaults are shorter than their constants, so a value read from
// the text differs from defaultValue in the last places: -4.05505541534364 against
// -4.055055415343644.
constexpr std::array kSolidFields{
    i16<Solid>("Use", &Solid::Use, 1, "1"),
    i16<Solid>("Output", &Solid::Output, 0, "0"),
    txt<Solid>("Type", &Solid::Type, "JSCE (Design)"),
    txt<Solid>("File", &Solid::File, ""),
    i16<Solid>("Number", &Solid::Number, 1, "1"),
    dbl<Solid>("Width", &Solid::Width, 0, "0"),
    dbl<Solid>("Height", &Solid::Height, 0, "0"),
    dbl<Solid>("Area", &Solid::Area, 0, "0"),
    dbl<Solid>("Depth", &Solid::Depth, 0, "0"),
    dbl<Solid>("InitialStrain", &Solid::InitialStrain, 0, "0"),
    txt<Solid>("WatchStrain", &Solid::WatchStrain, ""),
    dbl<Solid>("ElasticModulus", &Solid::ElasticModulus, 28000, "28000"),
    dbl<Solid>("FlexuralStress", &Solid::FlexuralStress, kSolidFlexuralStress, "-4.05505541534364"),
    dbl<Solid>("FlexuralStrain", &Solid::FlexuralStrain, kSolidFlexuralStrain,
               "-1.44823407690844E-04"),
    dbl<Solid>("UltimateStress", &Solid::UltimateStress, 30, "30"),
    dbl<Solid>("UltimateStrain", &Solid::UltimateStrain, 0.0035, "0.0035"),
    dbl<Solid>("VolumetricRatio", &Solid::VolumetricRatio, 0, "0"),
};

// YieldStrain's default equals YieldStress over ElasticModulus, 295 / 200000 = 0.001475. The three
// are separate constants, so a change to one does not carry over to the others.
constexpr std::array kBarFields{
    i16<Bar>("Use", &Bar::Use, 1, "1"),
    i16<Bar>("Output", &Bar::Output, 1, "1"),
    txt<Bar>("Type", &Bar::Type, "JSCE (Design)"),
    txt<Bar>("File", &Bar::File, ""),
    i16<Bar>("Number", &Bar::Number, 1, "1"),
    txt<Bar>("Diameter", &Bar::Diameter, "JIS G 3112 D13", FieldType::Variant),
    dbl<Bar>("Area", &Bar::Area, 126.7, "126.7"),
    dbl<Bar>("Depth", &Bar::Depth, 0, "0"),
    dbl<Bar>("InitialStrain", &Bar::InitialStrain, 0, "0"),
    txt<Bar>("WatchStrain", &Bar::WatchStrain, ""),
    dbl<Bar>("ElasticModulus", &Bar::ElasticModulus, 200000, "200000"),
    dbl<Bar>("YieldStress", &Bar::YieldStress, 295, "295"),
    dbl<Bar>("YieldStrain", &Bar::YieldStrain, 0.001475, "0.001475"),
    dbl<Bar>("UltimateStress", &Bar::UltimateStress, 520, "520"),
    dbl<Bar>("UltimateStrain", &Bar::UltimateStrain, 0.2, "0.2"),
};

// The yield defaults are tied in the same way, 930 / 200000 = 0.00465, and SheathArea's default
// belongs to a SheathDiameter of 23.
constexpr std::array kTendonFields{
    i16<Tendon>("Use", &Tendon::Use, 1, "1"),
    i16<Tendon>("Output", &Tendon::Output, 1, "1"),
    txt<Tendon>("Type", &Tendon::Type, "JSCE (Design)"),
    txt<Tendon>("File", &Tendon::File, ""),
    i16<Tendon>("Number", &Tendon::Number, 1, "1"),
    txt<Tendon>("Diameter", &Tendon::Diameter, "JIS G 3109 13", FieldType::Variant),
    dbl<Tendon>("Area", &Tendon::Area, 132.7, "132.7"),
    dbl<Tendon>("Depth", &Tendon::Depth, 0, "0"),
    dbl<Tendon>("IntroductionStrain", &Tendon::IntroductionStrain, 0.00378, "0.00378"),
    txt<Tendon>("Prestressing", &Tendon::Prestressing, "Post-tensioning"),
    dbl<Tendon>("SheathDiameter", &Tendon::SheathDiameter, 23, "23"),
    dbl<Tendon>("SheathArea", &Tendon::SheathArea, kTendonSheathArea, "415.47562843725"),
    dbl<Tendon>("SheathDepth", &Tendon::SheathDepth, 0, "0"),
    txt<Tendon>("WatchStrain", &Tendon::WatchStrain, ""),
    dbl<Tendon>("ElasticModulus", &Tendon::ElasticModulus, 200000, "200000"),
    dbl<Tendon>("YieldStress", &Tendon::YieldStress, 930, "930"),
    dbl<Tendon>("YieldStrain", &Tendon::YieldStrain, 0.00465, "0.00465"),
    dbl<Tendon>("UltimateStress", &Tendon::UltimateStress, 1080, "1080"),
    dbl<Tendon>("UltimateStrain", &Tendon::UltimateStrain, 0.05, "0.05"),
};

// Neither this record nor Beam has a Type member, so kHasText is false for both and their text
// branches are not compiled.
constexpr std::array kAxialForceFields{
    i16<AxialForce>("Use", &AxialForce::Use, 1, "1"),
    i16<AxialForce>("Number", &AxialForce::Number, 1, "1"),
    dbl<AxialForce>("Depth", &AxialForce::Depth, 0, "0"),
    dbl<AxialForce>("Force", &AxialForce::Force, 0, "0"),
};

// A whole number, blanks around it allowed, in the 16-bit range.
bool parseInt16(std::string_view t, int16_t& out) {
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
    // from_chars accepts a minus sign but no plus sign, so a leading plus is dropped first: "+12"
    // reads as 12.
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    if (t.empty()) return false;
    int v = 0;
    // Parsing into an int lets the range check see what 16 bits cannot hold: "40000" parses and is
    // then refused. "12.5" stops at the point, so p falls short of the end and the text is refused
    // as well.
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (ec != std::errc() || p != t.data() + t.size()) return false;
    if (v < std::numeric_limits<int16_t>::min() || v > std::numeric_limits<int16_t>::max())
        return false;
    out = int16_t(v);
    return true;
}

// The reference points into a constant table with static lifetime, so callers may keep it. An
// index past the end raises error 51 before the table is touched.
template <class R> const FieldDesc& descAt(std::size_t i) {
    auto fields = fieldsOf<R>();
    if (i >= fields.size()) tavo::raiseError51("field index " + std::to_string(i));
    return fields[i];
}

// Records without text fields never touch a text member (this also keeps GCC's bounds
// analysis quiet about the null member pointer).
template <class R> constexpr bool kHasText = requires(const R& r) { r.Type; };

} // namespace

template <class R> std::string Field<R>::text(const R& record) const {
    if (int16Member) return std::to_string(record.*int16Member);
    if (doubleMember) return tavo::formatGeneral(record.*doubleMember);
    if constexpr (kHasText<R>)
        if (textMember) return record.*textMember;
    return {};
}

// The member set by the field's constructor decides; type says the same.
template <class R> bool Field<R>::setText(R& record, std::string_view t) const {
    if (int16Member) {
        // Parsing goes to a local first, so a refused text leaves the record's member as it was.
        int16_t v = 0;
        if (!parseInt16(t, v)) return false;
        record.*int16Member = v;
        return true;
    }
    if (doubleMember) {
        auto v = tavo::parseNumber(t);
        if (!v) return false;
        record.*doubleMember = *v;
        return true;
    }
    if constexpr (kHasText<R>) {
        if (textMember) {
            record.*textMember = std::string(t);
            return true;
        }
    }
    return false;
}

// The member functions are defined in this source file, so other sources can link only against the
// instantiations listed here. A new record type needs a line here, one for fieldsOf and one for
// defaultRecord.
template struct Field<Beam>;
template struct Field<Solid>;
template struct Field<Bar>;
template struct Field<Tendon>;
template struct Field<AxialForce>;

template <> std::span<const Field<Beam>> fieldsOf<Beam>() { return kBeamFields; }
template <> std::span<const Field<Solid>> fieldsOf<Solid>() { return kSolidFields; }
template <> std::span<const Field<Bar>> fieldsOf<Bar>() { return kBarFields; }
template <> std::span<const Field<Tendon>> fieldsOf<Tendon>() { return kTendonFields; }
template <> std::span<const Field<AxialForce>> fieldsOf<AxialForce>() { return kAxialForceFields; }

// Values come from the default texts, not from defaultValue. The result of setText is not looked
// at, so each default text has to fit its field's type; otherwise the member stays at its initial
// zero.
template <class R> R defaultRecord() {
    R r{};
    for (const Field<R>& f : fieldsOf<R>()) f.setText(r, f.defaultText);
    return r;
}

template Beam defaultRecord<Beam>();
template Solid defaultRecord<Solid>();
template Bar defaultRecord<Bar>();
template Tendon defaultRecord<Tendon>();
template AxialForce defaultRecord<AxialForce>();

// The case numbers must match RecordKind. Nothing is returned after the raise, so the function
// relies on raiseError51 not coming back.
std::size_t storedFieldCount(int16_t objType) {
    switch (objType) {
    case 0: return kBeamFields.size();
    case 1: return kSolidFields.size();
    case 2: return kBarFields.size();
    case 3: return kTendonFields.size();
    case 4: return kAxialForceFields.size();
    }
    tavo::raiseError51("object kind " + std::to_string(objType));
}

const FieldDesc& storedField(int16_t objType, std::size_t index) {
    switch (objType) {
    case 0: return descAt<Beam>(index);
    case 1: return descAt<Solid>(index);
    case 2: return descAt<Bar>(index);
    case 3: return descAt<Tendon>(index);
    case 4: return descAt<AxialForce>(index);
    }
    tavo::raiseError51("object kind " + std::to_string(objType));
}

// A linear scan in field order that returns the first match: "Span" for kind 0 gives 1. An unknown
// kind raises in storedFieldCount instead of giving -1.
int storedFieldIndex(int16_t objType, std::string_view name) {
    const std::size_t n = storedFieldCount(objType);
    for (std::size_t i = 0; i < n; ++i)
        if (name == storedField(objType, i).name) return int(i);
    return -1;
}

const char* kindSection(int16_t objType) {
    static const char* const names[] = {"Beam", "Solid", "Bar", "Tendon", "AxialForce"};
    // The kind indexes the array directly, so both bounds are checked first; the names must stay
    // in kind order.
    if (objType < 0 || objType > 4) tavo::raiseError51("object kind " + std::to_string(objType));
    return names[objType];
}

const char* kindCountSection(int16_t objType) {
    static const char* const names[] = {"Beams", "Solids", "Bars", "Tendons", "AxialForces"};
    if (objType < 0 || objType > 4) tavo::raiseError51("object kind " + std::to_string(objType));
    return names[objType];
}
