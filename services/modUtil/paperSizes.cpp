/*
 * Fills and guards a global table of 41 paper sizes, addressed by a paper code that starts at 1.
 * The fill function first resizes the table and then copies a static list into it through the same
 * checked subscript that callers use. Until that function has run the table is empty, so a lookup
 * with any code throws.
 */
#include "services/modUtil/modUtil.h"

#include <stdexcept>

namespace tavo {

PaperSizeArray gPaperSizes;

PaperSize& PaperSizeArray::operator[](int index)
{
    // Zero and negative codes must be stopped before the cast to size_t, which would turn them
    // into huge offsets. Once the table is filled, code 9 reads items_[8], the A4 entry, and code
    // 42 throws.
    if (index < 1 || index > static_cast<int>(items_.size()))
        throw std::out_of_range("gPaperSizes: subscript out of range");
    return items_[static_cast<size_t>(index - 1)];
}

const PaperSize& PaperSizeArray::operator[](int index) const
{
    // The cast selects the non-const overload, so both share one range check; without it this
    // operator would call itself without end. The other overload changes nothing in the array.
    return const_cast<PaperSizeArray&>(*this)[index];
}

void PaperSizeArray::redim(int16_t upperIndex)
{
    // Every old entry is replaced by a blank one, even at an unchanged size. Zero or a negative
    // bound gives an empty array.
    items_.assign(upperIndex > 0 ? static_cast<size_t>(upperIndex) : 0, PaperSize{});
}

void fncUtilInitPaperSizes()
{
    // The Windows paper-size codes 1..41 with the names Japanese printer drivers show; inch
    // papers at 25.4 mm per inch.
    static const PaperSize table[41] = {
        {"レター、8 1/2 x 11 インチ", 215.9f, 279.4f},
        {"レター スモール、8 1/2 x 11 インチ", 215.9f, 279.4f},
        {"タブロイド、11 x 17 インチ", 279.4f, 431.8f},
        {"レジャー、17 x 11 インチ", 431.8f, 279.4f},
        {"リーガル、8 1/2 x 14 インチ", 215.9f, 355.6f},
        {"ステートメント、5 1/2 x 8 1/2 インチ", 139.7f, 215.9f},
        {"エグゼクティブ、7 1/2 x 10 1/2 インチ", 190.5f, 266.7f},
        {"A3、297 x 420 mm", 297, 420},
        {"A4、210 x 297 mm", 210, 297},
        {"A4 Small、210 x 297 mm", 210, 297},
        {"A5、148 x 210 mm", 148, 210},
        {"B4、250 x 354 mm", 250, 354},
        {"B5、182 x 257 mm", 182, 257},
        {"フォリオ、8 1/2 x 13 インチ", 215.9f, 330.2f},
        {"クォート、215 x 275 mm", 215, 275},
        {"10 x 14 インチ", 254, 355.6f},
        {"11 x 17 インチ", 279.4f, 431.8f},
        {"ノート、8 1/2 x 11 インチ", 215.9f, 279.4f},
        {"封筒 #9、3 7/8 x 8 7/8 インチ", 98.425f, 225.425f},
        {"封筒 #10、4 1/8 x 9 1/2 インチ", 104.775f, 241.3f},
        {"封筒 #11、4 1/2 x 10 3/8 インチ", 114.3f, 263.525f},
        {"封筒 #12、4 1/2 x 11 インチ", 114.3f, 279.4f},
        {"封筒 #14、5 x 11 1/2 インチ", 127, 292.1f},
        {"C サイズ シート", 0, 0},
        {"D サイズ シート", 0, 0},
        {"E サイズ シート", 0, 0},
        {"封筒 DL、110 x 220 mm", 110, 220},
        {"封筒 C5、162 x 229 mm", 162, 229},
        {"封筒 C3、324 x 458 mm", 324, 458},
        {"封筒 C4、229 x 324 mm", 229, 324},
        {"封筒 C6、114 x 162 mm", 114, 162},
        {"封筒 C65、114 x 229 mm", 114, 229},
        {"封筒 B4、250 x 353 mm", 250, 353},
        {"封筒 B5、176 x 250 mm", 176, 250},
        {"封筒 B6、176 x 125 mm", 176, 125},
        {"封筒、110 x 230 mm", 110, 230},
        {"封筒 Monarch、3 7/8 x 7 1/2 インチ", 98.425f, 190.5f},
        {"封筒、3 5/8 x 6 1/2 インチ", 92.075f, 165.1f},
        {"U.S. スタンダード ファンフォールド、14 7/8 x 11 インチ", 377.825f, 279.4f},
        {"ドイツ スタンダード ファンフォールド、8 1/2 x 12 インチ", 215.9f, 304.8f},
        {"ドイツ リーガル ファンフォールド、8 1/2 x 13 インチ", 215.9f, 330.2f},
    };
    // The resize has to come first, because the subscript throws on an empty array. Codes 24 to 26
    // keep a width and height of 0, so callers must not divide by them.
    gPaperSizes.redim(41);
    // Codes start at 1 and the list at 0: code 1 takes table[0], code 41 takes table[40].
    for (int i = 1; i <= 41; ++i)
        gPaperSizes[i] = table[i - 1];
}

} // namespace tavo
