/*
 * Holds the grid rules that need no widget: testing a row for text, turning clipboard text into
 * the form a paste takes, and reading and writing sizes in the settings. The line and cell counts
 * worked out here let the paste code check the fit before it changes a cell.
 */
#include "services/modFlexGrid/modFlexGrid.h"

#include "platform/core/profile.h"
#include "services/modUtil/modUtil.h"

#include <algorithm>

namespace tavo {

bool fncFlexGridIsRowEmpty(const FlexGrid& grid, int16_t row)
{
    for (int c = grid.FixedCols(); c < grid.Cols(); ++c)
        if (!grid.TextMatrix(row, c).empty())
            return false;
    return true;
}

PasteText fncFlexGridPasteText(const std::string& clipboard)
{
    PasteText p;
    p.text.reserve(clipboard.size());
    for (size_t i = 0; i < clipboard.size(); ++i) {
        const char ch = clipboard[i];
        if (ch == '\r' && i + 1 < clipboard.size() && clipboard[i + 1] == '\n')
            continue; // the LF that follows stands for this row break
        p.text.push_back(ch == '\n' ? '\r' : ch);
    }
    if (!p.text.empty() && p.text.back() == '\r')
        p.text.pop_back();
    p.lines = 1 + int(std::count(p.text.begin(), p.text.end(), '\r'));
    const size_t last = p.text.rfind('\r');
    const auto tail = last == std::string::npos ? p.text.begin() : p.text.begin() + long(last) + 1;
    p.cells = 1 + int(std::count(tail, p.text.end(), '\t'));
    return p;
}

int fncFlexGridStoredSize(const std::string& section, const std::string& key, int defaultTwips,
                          const std::string& fileName)
{
    const int32_t v = GetPrivateProfileIntA(section.c_str(), key.c_str(), defaultTwips, fileName.c_str());
    return std::clamp<int32_t>(v, 0, kFlexGridLargestStoredSize);
}

std::string fncFlexGridColWidthKey(const FlexGrid& grid, const std::string& prefix, int col)
{
    // The number counts from the grid's first column, so with one fixed column the keys run
    // FixedColWidth0, ColWidth1, ColWidth2.
    return prefix + (col < grid.FixedCols() ? "FixedColWidth" : "ColWidth") + std::to_string(col);
}

void fncFlexGridSaveColWidths(const FlexGrid& grid, const std::string& section, const std::string& prefix,
                              const std::string& fileName)
{
    ProfileBatch batch; // one rewrite of the file for all the columns
    bool written = true;
    // The write stands left of &&, so one failed column does not stop the columns after it from
    // being written.
    for (int c = 0; c < grid.Cols(); ++c)
        written = fncUtilWriteProfileString(section, fncFlexGridColWidthKey(grid, prefix, c),
                                            std::to_string(grid.ColWidth(c)), fileName) != 0 &&
                  written;
    // flush() comes first in the condition so that it runs even when a column failed.
    fncUtilSideWrite(batch.flush() && written, "the column widths of " + section, fileName);
}

} // namespace tavo
