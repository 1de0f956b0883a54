/*
 * Holds up to five recent paths in memory, oldest first without gaps, and mirrors them in the
 * frame's File menu. Adding or removing a path changes the array and then calls show; settings
 * files are neither read nor written.
 */
#include "ui/main/frame_services.h"

#include "ui/main/mdiMain.h"

#include <QAction>

#include <array>

// Until the shared window helpers are in place the frame keeps its own placement defaults and
// an in-memory recent list.
namespace {
// The sixth slot stays empty: it ends the search for a free slot and lets the shifts read one past
// the fifth.
std::array<std::string, 6> recent;

void show(mdiMain* frame)
{
    frame->mnuFileRecentPathSepa->setVisible(!recent[0].empty());
    for (int i = 0; i < 5; ++i) {
        // The order is reversed: two stored paths appear in items 3 and 4, and items 0 to 2 are
        // hidden.
        frame->mnuFileRecentPath[i]->setText(QString::fromStdString(recent[4 - i]));
        frame->mnuFileRecentPath[i]->setVisible(!recent[4 - i].empty());
    }
}
} // namespace

void frameLoadPlacement(mdiMain*, const std::string&) {}
void frameSavePlacement(mdiMain*, const std::string&) {}
void frameLoadRecentPaths(mdiMain* frame, const std::string&) { show(frame); }
void frameSaveRecentPaths(const std::string&) {}

void frameAddRecentPath(mdiMain* frame, const std::string& path)
{
    for (int i = 0; i < 5; ++i) {
        if (recent[i] == path) {
            // A known path moves to the newest place: adding A to A, B, C gives B, C, A.
            for (int j = i + 1; j <= 5; ++j) {
                if (recent[j].empty()) {
                    recent[j - 1] = path;
                    break;
                }
                recent[j - 1] = recent[j];
            }
            show(frame);
            return;
        }
    }
    for (int i = 0; i < 5; ++i) {
        if (recent[i].empty()) {
            recent[i] = path;
            show(frame);
            return;
        }
    }
    for (int j = 0; j < 5; ++j)
        recent[j] = recent[j + 1];
    recent[4] = path;
    show(frame);
}

void frameRemoveRecentPath(mdiMain* frame, const std::string& path)
{
    for (int i = 0; i < 5; ++i) {
        if (recent[i] == path) {
            for (int j = i; j < 5; ++j)
                recent[j] = recent[j + 1];
            show(frame);
            return;
        }
    }
}

std::string frameRecentPath(int index) { return recent[4 - index]; }
