/*
 * Moves object records between the model's tables and the grid, and checks cell texts on the way.
 * Each column offset is paired with a record field, and the column's value type decides which
 * member of the record is read or written. Showing goes record by record through cellText; storing
 * goes through build, which converts every non-empty row and stops at the first fault. The model
 * is replaced only after all rows have converted, so a fault leaves it as it was. checkStore runs
 * the same pass without keeping the records.
 */
#include "ui/grid/grid_rows.h"

#include "engine/modMain/model.h"
#include "platform/core/numtext.h"
#include "ui/grid/grid_columns.h"

#include <vector>

namespace grid {

namespace {

// The record field of each column: its header without the blanks.
template <class R> const Field<R>& fieldOf(int offset)
{
    std::string name = columnsOf(RecordKind<R>::value)[static_cast<std::size_t>(offset)].header;
    std::erase(name, ' ');
    for (const Field<R>& f : fieldsOf<R>())
        if (name == f.name) return f;
    tavo::raiseError51("grid column " + name);
}

// Fields by column offset, looked up once per kind.
template <class R> const std::vector<const Field<R>*>& columnFields()
{
    // Addresses into the fieldsOf table are kept for the rest of the run, so that table must not
    // move or be rebuilt.
    static const std::vector<const Field<R>*> fields = [] {
        std::vector<const Field<R>*> out;
        const auto cols = columnsOf(RecordKind<R>::value);
        for (std::size_t k = 0; k < cols.size(); ++k) out.push_back(&fieldOf<R>(static_cast<int>(k)));
        return out;
    }();
    return fields;
}

// The empty-row test over every row: a grid may hold more rows than a 16-bit number reaches.
bool rowEmpty(const tavo::FlexGrid& g, int r)
{
    // Starts after the fixed columns, so a row that holds nothing but its number still counts as
    // empty.
    for (int c = g.FixedCols(); c < g.Cols(); ++c)
        if (!g.TextMatrix(r, c).empty()) return false;
    return true;
}

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// Converts one cell into the record; "" or the fault.
template <class R> std::string convert(R& record, int offset, const std::string& text)
{
    const Column& col = columnsOf(RecordKind<R>::value)[static_cast<std::size_t>(offset)];
    const Field<R>& f = *columnFields<R>()[static_cast<std::size_t>(offset)];
    switch (col.value) {
    // Any text other than "+" stores 0.
    case Value::Check: record.*f.int16Member = text == "+" ? 1 : 0; return {};
    case Value::Integer: {
        if (text.empty()) {
            // Empty is no fault at this level; build decides beforehand whether an empty cell is
            // allowed.
            record.*f.int16Member = static_cast<int16_t>(f.defaultValue);
            return {};
        }
        const auto v = tavo::parseNumber(text);
        if (!v) return quoted(text) + " is not a number";
        int16_t i = 0;
        // The test is on the rounded value, so "2.5" is stored as 2 and "40000" is refused.
        if (!toInt16(*v, i)) return quoted(text) + " is outside -32768 to 32767";
        record.*f.int16Member = i;
        return {};
    }
    case Value::Number: {
        if (text.empty()) {
            record.*f.doubleMember = f.defaultValue;
            return {};
        }
        const auto v = tavo::parseNumber(text);
        if (!v) return quoted(text) + " is not a number";
        record.*f.doubleMember = *v;
        return {};
    }
    case Value::WatchStrain:
        if (!text.empty() && !tavo::parseNumber(text)) return quoted(text) + " is not a number";
        // A watch strain is only checked as a number; the record keeps the text as typed.
        [[fallthrough]];
    case Value::Text:
        // Dropped at compile time for a record without a Type member. The kinds with no Type
        // column, beam and axial force, have no text columns, so they lose nothing.
        if constexpr (requires { record.Type; }) record.*f.textMember = text;
        return {};
    }
    return {};
}

template <class R> std::string cellText(const R& record, int offset)
{
    const Column& col = columnsOf(RecordKind<R>::value)[static_cast<std::size_t>(offset)];
    const Field<R>& f = *columnFields<R>()[static_cast<std::size_t>(offset)];
    // Only 1 shows as "+"; any other number shows as empty and would be stored back as 0.
    if (col.value == Value::Check) return record.*f.int16Member == 1 ? "+" : "";
    return f.text(record);
}

template <class R> std::optional<StoreFault> build(const tavo::FlexGrid& g, std::vector<R>* out)
{
    constexpr int kind = RecordKind<R>::value;
    const int n = static_cast<int>(columnsOf(kind).size());
    int count = 0;
    for (int r = g.FixedRows(); r < g.Rows(); ++r) {
        if (rowEmpty(g, r)) continue;
        // The count goes into a 16-bit number in store, so the 32768th non-empty row is a fault.
        // Empty rows do not count.
        if (count == 32767)
            return StoreFault{r, g.FixedCols(),
                              faultMessage(kind, g, r, -1, "a project holds at most 32767 of a kind")};
        R record{};
        for (int k = 0; k < n; ++k) {
            const int c = g.FixedCols() + k;
            const std::string& text = g.TextMatrix(r, c);
            const Value value = columnsOf(kind)[static_cast<std::size_t>(k)].value;
            // An empty number is a fault only where the user could fill it in. An empty Sheath
            // Area is reported on a post-tensioned tendon, but on a pre-tensioned one the cell is
            // closed and convert stores the default.
            const bool emptied = text.empty() && (value == Value::Number || value == Value::Integer) &&
                                 opensEditor(g, kind, r, c);
            const std::string fault = emptied ? "empty" : convert(record, k, text);
            if (!fault.empty()) return StoreFault{r, c, faultMessage(kind, g, r, c, fault)};
        }
        if (out) out->push_back(std::move(record));
        ++count;
    }
    return std::nullopt;
}

template <class R> std::optional<StoreFault> store(const tavo::FlexGrid& g)
{
    std::vector<R> fresh;
    if (auto fault = build<R>(g, &fresh)) return fault;
    std::vector<R>& table = modelTable<R>();
    // Taken before the spare element is added: three rows give a count of 3 and a table of 4. The
    // narrowing loses nothing, as build stops at 32767.
    modelCount<R>() = static_cast<int16_t>(fresh.size());
    if (fresh.empty()) {
        // With no objects the old elements stay and only the count becomes 0; the table still
        // keeps at least one element.
        if (table.empty()) table.resize(1);
        return std::nullopt;
    }
    fresh.emplace_back(); // the spare element
    table = std::move(fresh);
    return std::nullopt;
}

} // namespace

std::string cellFault(int kind, int offset, const std::string& text)
{
    return visitKind(static_cast<int16_t>(kind), [&](auto tag) {
        using R = decltype(tag);
        // The converted value lands in a throwaway record, so the model is untouched. Empty text
        // gives no fault here, even in a cell where build would report it.
        R scratch{};
        return convert(scratch, offset, text);
    });
}

bool opensEditor(const tavo::FlexGrid& g, int kind, int row, int col)
{
    // col is a grid column and must not be a fixed one, or the offset would be negative.
    const Column& column = columnsOf(kind)[static_cast<std::size_t>(col - g.FixedCols())];
    if (column.editor == Editor::None) return false;
    switch (column.condition) {
    case Condition::Always: return true;
    case Condition::OutputChecked: return g.TextMatrix(row, g.FixedCols() + columnOffset(kind, "Output")) == "+";
    case Condition::PostTensioned:
        return g.TextMatrix(row, g.FixedCols() + columnOffset(kind, "Prestressing")) == "Post-tensioning";
    }
    return true;
}

std::string faultMessage(int kind, const tavo::FlexGrid& g, int row, int col, const std::string& fault)
{
    // Column 0 supplies the row's number and row 0 the header, giving for example: Bar 3, Depth:
    // empty. A negative col leaves the header out.
    std::string m = std::string(kindName(kind)) + " " + g.TextMatrix(row, 0);
    if (col >= 0) m += ", " + g.TextMatrix(0, col);
    return m + ": " + fault + ".";
}

void fncShowObjects(tavo::FlexGrid& g, int kind)
{
    visitKind(static_cast<int16_t>(kind), [&](auto tag) {
        using R = decltype(tag);
        const std::vector<R>& table = modelTable<R>();
        // The loop follows the model's count, not the table's size, which includes the spare
        // element.
        const int n = modelCount<R>();
        const int cols = static_cast<int>(columnsOf(kind).size());
        for (int i = 0; i < n; ++i) {
            g.AddItem("");
            // Row i is expected right after the fixed rows, so the grid must hold no other rows on
            // entry; otherwise the texts would land in those instead of the added ones.
            const int r = g.FixedRows() + i;
            const R& record = table[static_cast<std::size_t>(i)];
            for (int k = 0; k < cols; ++k) g.setTextMatrix(r, g.FixedCols() + k, cellText(record, k));
        }
    });
}

std::optional<StoreFault> fncStoreObjects(const tavo::FlexGrid& g, int kind)
{
    return visitKind(static_cast<int16_t>(kind), [&](auto tag) { return store<decltype(tag)>(g); });
}

std::optional<StoreFault> checkStore(const tavo::FlexGrid& g, int kind)
{
    return visitKind(static_cast<int16_t>(kind), [&](auto tag) {
        // With no vector to fill, build reports the same first fault as a real store would.
        return build<decltype(tag)>(g, nullptr);
    });
}

} // namespace grid
