/*
 * Supplies the engine with a Front at all times. front() hands out the object last given to
 * setFront, or a windowless fallback that keeps panel texts, the paused look and bare grid and
 * chart models in memory. Sounds and messages have default bodies here that go to the host, and
 * the fallback inherits them. What was written to the fallback is not carried over when a real
 * front is installed later.
 */
#include "engine/front.h"

#include "platform/controls/chart.h"
#include "platform/controls/flexgrid.h"
#include "platform/core/host.h"
#include "tavo_version.h"

#include <map>
#include <memory>

void Front::playSound(const std::string& wavePath) { tavo::host().playSound(wavePath); }

void Front::showMessage(const std::string& text) {
    tavo::host().messageBox(text, tavo::mb::OKOnly | tavo::mb::Information, TAVO_APP_TITLE);
}

namespace {

// Used when no window layer is installed (a command-line build, a library test): it remembers
// what it is told and keeps bare models for the slots.
class NoFront final : public Front {
public:
    void setPanelText(const std::string& key, const std::string& text) override { panels_[key] = text; }
    std::string panelText(const std::string& key) const override {
        const auto it = panels_.find(key);
        return it == panels_.end() ? std::string() : it->second;
    }
    void setPausedLook(bool paused) override { paused_ = paused; }
    bool pausedLook() const override { return paused_; }
    std::string stepBoxText() const override { return step_; }
    void setStepBoxText(const std::string& text) override { step_ = text; }
    void processEvents() override {}
    // Handed to the host, unlike processEvents, because fncMainJobContinue loops on it while a job
    // is paused; an empty body would make that loop spin.
    void waitForEvents() override { tavo::host().waitForEvents(); }
    tavo::FlexGrid& tableGrid(int slot) override {
        // The first use of a slot inserts a null pointer, which is filled at once. Since the map
        // holds pointers and nothing erases them, a returned reference stays valid when other
        // slots are added.
        auto& p = tables_[slot];
        if (!p) p = std::make_unique<tavo::FlexGrid>();
        return *p;
    }
    tavo::Chart& chart(int slot) override {
        auto& p = charts_[slot];
        if (!p) p = std::make_unique<tavo::Chart>();
        return *p;
    }
    // Looks the slot up with count, since operator[] would insert it and make it appear loaded.
    bool isTableLoaded(int slot) const override { return tables_.count(slot) != 0; }
    bool isChartLoaded(int slot) const override { return charts_.count(slot) != 0; }
    tavo::FlexGrid* findTableByCaption(const std::string&) override { return nullptr; }

private:
    std::map<std::string, std::string> panels_;
    bool paused_ = false;
    std::string step_ = "Small";
    std::map<int, std::unique_ptr<tavo::FlexGrid>> tables_;
    std::map<int, std::unique_ptr<tavo::Chart>> charts_;
};

// Not owned: whoever installs a front keeps it alive until another one, or nullptr, replaces it.
Front* gFront = nullptr;

} // namespace

Front& front() {
    static NoFront fallback;
    return gFront ? *gFront : fallback;
}

void setFront(Front* f) { gFront = f; }
