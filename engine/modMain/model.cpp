/*
 * Appends records to the model tables and fills them from an ini file. fncMainAddObjects turns the
 * kind number into a record type, and addObjects then reads the new records through readRecord,
 * which walks the type's field list and picks a reader for each field type. The project reader
 * uses the same path through fncMainReadRecord. The tables and counts are globals that must change
 * together, so everything that can be refused is checked or read before either is touched.
 */
#include "engine/modMain/model.h"

#include "platform/core/error51.h"
#include "platform/core/path.h"
#include "services/modUtil/modUtil.h"
#include "tavo_version.h"

#include <cctype>
#include <type_traits>
#include <cstdint>

namespace {

std::string readText(const std::string& section, const std::string& key, const std::string& def,
                     const std::string& file) {
    return tavo::fncUtilGetProfileString(section, key, def, file);
}

// A field takes part only through its entry in fieldsOf<R>(), which supplies the key name, the
// type, the default and the member pointer. Text and Variant fields share textMember and differ
// only in the reader used.
template <class R>
void readRecord(R& record, const std::string& section, const std::string& file) {
    for (const Field<R>& f : fieldsOf<R>()) {
        switch (f.type) {
        case FieldType::Int16:
            record.*f.int16Member = fncMainGetProfileInt16(section, f.name,
                                                           int16_t(f.defaultValue), file);
            break;
        case FieldType::Double:
            record.*f.doubleMember = tavo::fncUtilGetProfileDouble(section, f.name, f.defaultValue, file);
            break;
        case FieldType::Text:
            record.*f.textMember = tavo::fncUtilGetProfileString(section, f.name, f.defaultText, file);
            break;
        case FieldType::Variant:
            record.*f.textMember = tavo::fncUtilGetProfileVariant(section, f.name, f.defaultText, file);
            break;
        }
    }
}

template <class R> void addObjects(int16_t n) {
    std::vector<R>& table = modelTable<R>();
    int16_t& count = modelCount<R>();
    const char* section = kindSection(RecordKind<R>::value);
    if (n < 0) tavo::raiseError51("cannot append " + std::to_string(n) + " objects");
    // Added as int, because the sum in 16 bits would wrap: 32767 + 1 would come out negative and
    // pass the test.
    if (int(count) + int(n) > 32767)
        tavo::raiseError51(std::string("Cannot add ") + std::to_string(n) + " " + section +
                           " objects: a project holds at most 32767 of a kind.");

    // Read first, so that a refused value leaves the table as it was.
    const std::string file = fncMainSettingsFile();
    std::vector<R> added(static_cast<std::size_t>(n));
    for (R& r : added) readRecord(r, section, file);

    // Only the newly added beams may remain in use. The loop is bounded by the table size as well
    // as the count, so a table shorter than its count is not overrun.
    if constexpr (std::is_same_v<R, Beam>)
        for (int i = 0; i < count && i < int(table.size()); ++i) table[std::size_t(i)].Use = 0;

    // One element more than the objects, for the spare. With count 2 and n 3 the size becomes 6:
    // the new records go to 2..4, overwriting the old spare at 2, and index 5 is the new spare.
    table.resize(std::size_t(count) + std::size_t(n) + 1);
    for (int16_t i = 0; i < n; ++i) table[std::size_t(count + i)] = std::move(added[std::size_t(i)]);
    // Reset explicitly, since with n = 0 the resize keeps the old spare along with whatever was
    // written to it.
    table[std::size_t(count + n)] = R{};
    count = int16_t(count + n);
}

} // namespace

std::string fncMainSettingsFile() { return std::string(TAVO_APP_TITLE) + ".ini"; }

int16_t fncMainGetProfileInt16(const std::string& section, const std::string& key,
                               int16_t defaultValue, const std::string& fileName) {
    // The default goes in as text and so passes through the same parsing and range check as a
    // stored value.
    const std::string t = readText(section, key, std::to_string(defaultValue), fileName);
    // The leading decimal number with an optional minus, 0 when there is none.
    std::size_t i = 0;
    while (i < t.size() && (t[i] == ' ' || t[i] == '\t')) ++i;
    bool negative = false;
    // Only a minus is accepted as a sign, and parsing stops at the first non-digit: "-12abc" gives
    // -12, "5.9" gives 5, while "+5" and "abc" give 0.
    if (i < t.size() && t[i] == '-') {
        negative = true;
        ++i;
    }
    long long v = 0;
    for (; i < t.size() && std::isdigit(static_cast<unsigned char>(t[i])); ++i) {
        v = v * 10 + (t[i] - '0');
        // Stopping here keeps a long run of digits from overflowing v, which can reach 10000009 at
        // most and still fails the range check below.
        if (v > 1000000) break; // far outside the range already
    }
    // The sign is applied before the range check, so -32768 is accepted although 32768 is not.
    if (negative) v = -v;
    if (v < -32768 || v > 32767)
        tavo::raiseError51("The value \"" + t + "\" of key \"" + key + "\" in section \"" +
                           section + "\" of " + fileName +
                           " is outside the range -32768 to 32767.");
    return int16_t(v);
}

template <class R>
void fncMainReadRecord(R& record, const std::string& section, const std::string& fileName) {
    readRecord(record, section, fileName);
}

// The template's body is visible only in this source file, so each record type used elsewhere
// needs its instantiation here; a new type without one fails at link time.
template void fncMainReadRecord<Beam>(Beam&, const std::string&, const std::string&);
template void fncMainReadRecord<Solid>(Solid&, const std::string&, const std::string&);
template void fncMainReadRecord<Bar>(Bar&, const std::string&, const std::string&);
template void fncMainReadRecord<Tendon>(Tendon&, const std::string&, const std::string&);
template void fncMainReadRecord<AxialForce>(AxialForce&, const std::string&, const std::string&);

void fncMainAddObjects(int16_t objType, int16_t n) {
    // The tag serves only to carry the record type; its value is ignored.
    visitKind(objType, [n](auto tag) { addObjects<decltype(tag)>(n); });
}

std::string fncMainProjectFolder() { return gProjectFile.empty() ? std::string() : tavo::folderOf(gProjectFile); }
