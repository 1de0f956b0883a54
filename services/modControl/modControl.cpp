/*
 * Converts check marks to and from text, filters typed keys and keeps up to five recent paths in a
 * shared array. The list calls change that array alone; reading and saving move it from and to a
 * profile file, so a change outlasts the run only once it is saved.
 */
#include "services/modControl/modControl.h"

#include "platform/core/error51.h"
#include "platform/core/host.h"
#include "platform/core/profile.h"
#include "services/modUtil/modUtil.h"

namespace tavo {

namespace {
constexpr char kRecentSection[] = "RecentPath";
constexpr int kRecentSlots = 5;
} // namespace

int16_t fncControlCheckValue(const std::string& text)
{
    if (text == "+")
        return 1;
    if (text.empty())
        return 0;
    raiseError51("check-mark text \"" + text + "\"");
}

std::string fncControlCheckText(int16_t value)
{
    if (value == 1)
        return "+";
    if (value == 0)
        return "";
    raiseError51("check-mark value " + std::to_string(value));
}

int16_t fncControlKeyFilter(int16_t& keyAscii, const std::string& kind)
{
    std::string allowed;
    const std::string digits = std::string("0123456789") + char(8);
    if (kind == "Integer" || kind == "Long")
        allowed = digits;
    else if (kind == "-Integer" || kind == "-Long")
        allowed = digits + "-";
    else if (kind == "Single" || kind == "Double")
        allowed = digits + ".";
    else if (kind == "-Single" || kind == "-Double")
        allowed = digits + ".-";
    else
        allowed = kind;
    // Read as unsigned char, so a listed character above 127 compares as 128 to 255 and not as a
    // negative number.
    for (unsigned char ch : allowed)
        if (keyAscii == ch)
            return keyAscii;
    keyAscii = 0;
    host().beep();
    return 0;
}

void fncControlReadRecentPaths(const std::string& fileName)
{
    for (int i = 0; i < kRecentSlots; ++i)
        gRecentPath[i] = fncUtilGetProfileString(kRecentSection, std::to_string(i), "", fileName);
    // The spare slot ends the list: shifting a full list down copies this empty text into slot 4.
    gRecentPath[5].clear();
}

void fncControlSaveRecentPaths(const std::string& fileName)
{
    ProfileBatch batch;
    bool written = true;
    // The write stands left of the &&, so the remaining slots are still written after one has
    // failed.
    for (int i = 0; i < kRecentSlots; ++i)
        written = fncUtilWriteProfileString(kRecentSection, std::to_string(i), gRecentPath[i], fileName) != 0 &&
                  written;
    fncUtilSideWrite(batch.flush() && written, "the list of recent files", fileName);
}

void fncControlAddRecentPathToList(const std::string& path)
{
    for (int i = 0; i < kRecentSlots; ++i) {
        if (gRecentPath[i] != path)
            continue;
        // Already listed: the newer entries move down and the path becomes the newest.
        for (int j = i + 1; j <= 5; ++j) {
            // The first empty slot marks the end: with A, B, C in slots 0 to 2, adding A again
            // gives B, C, A. In a full list slot 5 is that empty slot.
            if (gRecentPath[j].empty()) {
                gRecentPath[j - 1] = path;
                return;
            }
            gRecentPath[j - 1] = gRecentPath[j];
        }
        return;
    }
    for (int i = 0; i < kRecentSlots; ++i) {
        if (gRecentPath[i].empty()) {
            gRecentPath[i] = path;
            return;
        }
    }
    // The list is full, so the oldest path drops out: A to E plus F leaves B to F.
    for (int j = 0; j < kRecentSlots; ++j)
        gRecentPath[j] = gRecentPath[j + 1];
    gRecentPath[4] = path;
}

bool fncControlRemoveRecentPathFromList(const std::string& path)
{
    for (int i = 0; i < kRecentSlots; ++i) {
        if (gRecentPath[i] != path)
            continue;
        for (int j = i; j < kRecentSlots; ++j)
            gRecentPath[j] = gRecentPath[j + 1];
        return true;
    }
    return false;
}

} // namespace tavo
