/*
 * Remembers each file's last start time and play id under one mutex. admit() records nothing, so
 * the caller must follow it with started(), even with id 0, for the gap to count.
 */
#include "platform/core/soundgate.h"

namespace tavo {

bool SoundGate::admit(const std::string& file, long long nowNs)
{
    std::lock_guard lock(mutex_);
    if (off_)
        return false;
    auto it = plays_.find(file);
    if (it == plays_.end())
        return true;
    // After a start at 0 that has ended, 99,999,999 is refused and 100,000,000 admitted.
    return it->second.id == 0 && nowNs - it->second.startNs >= kMinGapNs;
}

void SoundGate::started(const std::string& file, long long nowNs, uint32_t id)
{
    std::lock_guard lock(mutex_);
    plays_[file] = {nowNs, id};
}

void SoundGate::finished(uint32_t id)
{
    std::lock_guard lock(mutex_);
    for (auto& [file, play] : plays_)
        if (play.id == id)
            play.id = 0;
}

bool SoundGate::switchOff()
{
    std::lock_guard lock(mutex_);
    const bool first = !off_;
    off_ = true;
    return first;
}

bool SoundGate::off() const
{
    std::lock_guard lock(mutex_);
    return off_;
}

} // namespace tavo
