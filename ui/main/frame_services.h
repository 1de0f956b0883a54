#pragma once
// The window services the frame uses: its placement and the recent-path list in its File menu.
#include <string>

class mdiMain;

void frameLoadPlacement(mdiMain* frame, const std::string& settingsFile);
void frameSavePlacement(mdiMain* frame, const std::string& settingsFile);
void frameLoadRecentPaths(mdiMain* frame, const std::string& settingsFile);
void frameSaveRecentPaths(const std::string& settingsFile);
void frameAddRecentPath(mdiMain* frame, const std::string& path);
void frameRemoveRecentPath(mdiMain* frame, const std::string& path);
// The path that recent-path item `index` (0 the newest) shows; "" for an empty item.
std::string frameRecentPath(int index);
