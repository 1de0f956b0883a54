#pragma once
// The object records of a project and the one table of their stored fields (name, type,
// default), shared by the settings and project readers and writers, the object grid and
// Set Default. Records are plain values; a new record is all zeros and empty texts.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

struct Beam {
    int16_t Use = 0;
    double Span = 0;
    double FlexuralSpan = 0;
    double ShearSpan = 0;
    int16_t HalfSpanFiberNumber = 0;
    double HalfSpanFiberLength = 0;
    // computed
    double Top = 0;
    double Bottom = 0;

    friend bool operator==(const Beam&, const Beam&) = default;
};

struct Solid {
    int16_t Use = 0;
    int16_t Output = 0;
    std::string Type;
    std::string File;
    int16_t Number = 0;
    double Width = 0;
    double Height = 0;
    double Area = 0;
    double Depth = 0;
    double InitialStrain = 0;
    std::string WatchStrain;
    double ElasticModulus = 0;
    double FlexuralStress = 0;
    double FlexuralStrain = 0;
    double UltimateStress = 0;
    double UltimateStrain = 0;
    double VolumetricRatio = 0;
    // computed
    double Strain = 0;
    double Stress = 0;
    double Force = 0;

    friend bool operator==(const Solid&, const Solid&) = default;
};

struct Bar {
    int16_t Use = 0;
    int16_t Output = 0;
    std::string Type;
    std::string File;
    int16_t Number = 0;
    std::string Diameter; // a size name or a number, always held as the text read
    double Area = 0;
    double Depth = 0;
    double InitialStrain = 0;
    std::string WatchStrain;
    double ElasticModulus = 0;
    double YieldStress = 0;
    double YieldStrain = 0;
    double UltimateStress = 0;
    double UltimateStrain = 0;
    // computed
    double Strain = 0;
    double Stress = 0;
    double Force = 0;

    friend bool operator==(const Bar&, const Bar&) = default;
};

struct Tendon {
    int16_t Use = 0;
    int16_t Output = 0;
    std::string Type;
    std::string File;
    int16_t Number = 0;
    std::string Diameter;
    double Area = 0;
    double Depth = 0;
    double IntroductionStrain = 0;
    std::string Prestressing;
    double SheathDiameter = 0;
    double SheathArea = 0;
    double SheathDepth = 0;
    std::string WatchStrain;
    double ElasticModulus = 0;
    double YieldStress = 0;
    double YieldStrain = 0;
    double UltimateStress = 0;
    double UltimateStrain = 0;
    // computed
    double Strain = 0;
    double Stress = 0;
    double Force = 0;

    friend bool operator==(const Tendon&, const Tendon&) = default;
};

struct AxialForce {
    int16_t Use = 0;
    int16_t Number = 0;
    double Depth = 0;
    double Force = 0;

    friend bool operator==(const AxialForce&, const AxialForce&) = default;
};

// One point of the analysis' moment-curvature list (also the values of a half-span fibre).
struct MomentCurvature {
    double Moment = 0;
    double Curvature = 0;

    friend bool operator==(const MomentCurvature&, const MomentCurvature&) = default;
};

// Section parameters of one section variant, in table order A, y', y, I, Z', Z, E, EI, EA.
struct SectionParameter {
    double A = 0;
    double yPrime = 0; // y': upper edge (Top) down to the centroid
    double y = 0;      // centroid down to the lower edge (Bottom)
    double I = 0;
    double ZPrime = 0; // Z': I / centroid depth below the datum
    double Z = 0;      // I / y
    double E = 0;
    double EI = 0;
    double EA = 0;

    friend bool operator==(const SectionParameter&, const SectionParameter&) = default;
};

// ---------------------------------------------------------------------------------------------
// Stored fields.

enum class FieldType : uint8_t {
    Int16,   // read with GetPrivateProfileIntA, narrowed to 16 bits
    Double,  // fncUtilGetProfileDouble
    Text,    // fncUtilGetProfileString
    Variant, // fncUtilGetProfileVariant; held as text (Diameter)
};

// What every caller needs of a stored field, whatever the record.
struct FieldDesc {
    const char* name;        // key in the settings and project files, grid column
    FieldType type;
    const char* defaultText; // the default as handed to the readers (general number form)
    double defaultValue;     // Int16 / Double: the default constant itself
};

// A stored field of record R with its member.
template <class R>
struct Field : FieldDesc {
    int16_t R::*int16Member = nullptr;
    double R::*doubleMember = nullptr;
    std::string R::*textMember = nullptr; // Text and Variant

    // Int16 as decimal digits, Double in the general number form, texts as stored.
    std::string text(const R& record) const;
    // Int16: a whole number in -32768..32767; Double: a number; texts: taken as given.
    // Returns false and leaves the record unchanged when the text does not fit the type.
    bool setText(R& record, std::string_view text) const;
};

// Stored fields of each record, in field order (the order of the files and of the grid columns).
template <class R> std::span<const Field<R>> fieldsOf();
template <> std::span<const Field<Beam>> fieldsOf<Beam>();
template <> std::span<const Field<Solid>> fieldsOf<Solid>();
template <> std::span<const Field<Bar>> fieldsOf<Bar>();
template <> std::span<const Field<Tendon>> fieldsOf<Tendon>();
template <> std::span<const Field<AxialForce>> fieldsOf<AxialForce>();

// A record holding the defaults of its stored fields, as a new object receives them when the
// settings file has none (computed fields 0).
template <class R> R defaultRecord();

// The same by object kind (0 Beam .. 4 AxialForce); another kind raises error 51.
std::size_t storedFieldCount(int16_t objType);
const FieldDesc& storedField(int16_t objType, std::size_t index);
// Index of the stored field named `name` (exact spelling), or -1.
int storedFieldIndex(int16_t objType, std::string_view name);

// Record kind of each record type.
template <class R> struct RecordKind;
template <> struct RecordKind<Beam> { static constexpr int16_t value = 0; };
template <> struct RecordKind<Solid> { static constexpr int16_t value = 1; };
template <> struct RecordKind<Bar> { static constexpr int16_t value = 2; };
template <> struct RecordKind<Tendon> { static constexpr int16_t value = 3; };
template <> struct RecordKind<AxialForce> { static constexpr int16_t value = 4; };

// Section of a kind's defaults in the settings file, and the kind word of its objects' project
// sections ("Beam" -> "Beam0", "Beam1", ...): "Beam", "Solid", "Bar", "Tendon", "AxialForce".
const char* kindSection(int16_t objType);
// Count section of the project file: "Beams", "Solids", "Bars", "Tendons", "AxialForces".
const char* kindCountSection(int16_t objType);
