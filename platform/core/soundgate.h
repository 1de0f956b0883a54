#pragma once
// Which sound requests reach the sound system. A run asks for its convergence sound at every
// step; the gate lets one file start again only when it is no longer playing and at least
// kMinGapNs after its last start, so the sound server sees about ten requests a second at most.
// Once the sound system has said that no device or server is there, nothing reaches it again.
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace tavo {

class SoundGate {
public:
    static constexpr long long kMinGapNs = 100'000'000;

    // True when a request for `file` at `nowNs` (any monotonic clock) may go to the sound system.
    bool admit(const std::string& file, long long nowNs);
    // The request admitted last for `file` started as play `id` (0: it did not start).
    void started(const std::string& file, long long nowNs, uint32_t id);
    // The sound system reports that play `id` ended; callable from any thread.
    void finished(uint32_t id);
    // No device or server: every later request is refused. True the first time only.
    bool switchOff();
    bool off() const;

private:
    struct Play {
        long long startNs = 0;
        uint32_t id = 0; // 0 while nothing of this file plays
    };
    mutable std::mutex mutex_;
    std::unordered_map<std::string, Play> plays_;
    bool off_ = false;
};

} // namespace tavo
