/*
 * Runs one emitter's particles over an effect read from a ".ptc" file. Update ages and moves the
 * particles, then emits new ones at each type's rate, carrying fractional counts as a per-type
 * debt, and wraps the time line in repeat mode. RunToIntervalStart restarts the emitter and
 * advances it through the head start in a bounded number of steps. SerializeState and
 * DeserializeState turn the time, generator state, debts and particles into a tagged byte string
 * and back. SaveState writes that string to a new file, and LoadState reads it back and replaces
 * the state only when every check passes.
 */
#include "host/particles/MagicSimulation.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace host::particles {
namespace {

// The four bytes that open every serialized state; DeserializeState rejects any other start.
constexpr char kStateMagic[4] = {'K', 'P', 'T', 'S'};
// Each particle is stored as six floats, in the order x, y, vx, vy, age, life.
constexpr size_t kParticleBytes = 6 * sizeof(float);

// Copies the value's bytes in the machine's own size and byte order; StateCursor::Take reads them
// back the same way.
void Append(std::string& out, const void* value, size_t size) {
    out.append(static_cast<const char*>(value), size);
}

// Reads fixed-size values off the front of a byte string.
class StateCursor {
public:
    explicit StateCursor(const std::string& bytes) : bytes_(bytes) {}
    template <typename T>
    bool Take(T& value) {
        // A short input fails here without moving the offset, so parsing stops instead of reading
        // past the end.
        if (sizeof(T) > Left()) {
            return false;
        }
        std::memcpy(&value, bytes_.data() + offset_, sizeof(T));
        offset_ += sizeof(T);
        return true;
    }
    // Never underflows: offset_ only grows after Take has checked that enough bytes are left.
    size_t Left() const { return bytes_.size() - offset_; }

private:
    const std::string& bytes_;
    size_t offset_ = 0;
};

// Gives 0 when the effect has no types.
double GetLongestLife(const PtcEmitter& effect) {
    double longest = 0.0;
    for (const PtcParticleType& type : effect.types) {
        longest = std::max(longest, double(type.life));
    }
    return longest;
}

// The most particles of the effect living after a step: those emitted within
// a life and a step before its end, up to the emitter's limit.
double GetMostLivingAfterStep(const PtcEmitter& effect, double step) {
    double living = 0.0;
    for (const PtcParticleType& type : effect.types) {
        // The extra 1 per type allows for a particle that debt rounding may add. For example, rate
        // 100, life 2 and step 0.1 give 100 * 2.1 + 1 = 211.
        living += double(type.rate) * (double(type.life) + step) + 1.0;
    }
    return std::min(double(MagicSimulation::kMaxLivingParticles), living);
}

// As many steps of the base length as the window needs, at most
// kMaxPreSimulationSteps, and fewer where the particles living after them
// (and after one short step more that rounding may leave) would sum beyond
// kMaxPreSimulationWork.
int CountPreSimulationSteps(const PtcEmitter& effect, double window, float baseStep) {
    // Gives at least one step, so RunToIntervalStart never divides by zero, even for a zero
    // window. Example: a 60 s window at 1/30 s needs 1800 steps, clamped to 600. With the living
    // count capped at 8192, 601 * 8192 exceeds 3,000,000, so the loop lowers steps to 365 (366 *
    // 8192 = 2,998,272).
    int steps = int(std::clamp(std::ceil(window / double(baseStep)), 1.0,
                               double(MagicSimulation::kMaxPreSimulationSteps)));
    while (steps > 1 && double(steps + 1) * GetMostLivingAfterStep(effect, window / steps) >
                            double(MagicSimulation::kMaxPreSimulationWork)) {
        --steps;
    }
    return steps;
}

// A particle read back must be finite in every field and have a positive life.
bool IsFinite(const MagicParticle& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.vx) && std::isfinite(p.vy) &&
           std::isfinite(p.age) && std::isfinite(p.life) && p.life > 0.0f;
}

}  // namespace

// Example: rate 50 per second and life 2 s keep 100 particles alive.
double CountSteadyParticles(const PtcEmitter& effect) {
    double living = 0.0;
    for (const PtcParticleType& type : effect.types) {
        living += double(type.rate) * double(type.life);
    }
    return living;
}

// effect_ must not be null. It is declared first, so it is set before scale_ and loopMode_ read
// it. Debts and particle lists get one slot per type, so their indices match effect_->types.
MagicSimulation::MagicSimulation(std::shared_ptr<const PtcEmitter> effect, uint32_t seed)
    : effect_(std::move(effect)),
      seed_(seed),
      random_(seed),
      scale_(effect_->scale),
      loopMode_(effect_->loopMode),
      emissionDebt_(effect_->types.size(), 0.0f),
      particles_(effect_->types.size()) {}

// Resetting the generator to the seed makes each restart replay the same particles; Stop alone
// keeps the generator where it is.
void MagicSimulation::Restart() {
    Stop();
    random_.SetState(seed_);
}

// Position, scale, direction, loop mode and seed survive; only the time line, interruption, debts
// and particles are cleared.
void MagicSimulation::Stop() {
    time_ = 0.0;
    interrupted_ = false;
    std::fill(emissionDebt_.begin(), emissionDebt_.end(), 0.0f);
    for (auto& particles : particles_) {
        particles.clear();
    }
}

// Repeat and forever modes emit until interrupted; once mode stops at the duration.
bool MagicSimulation::IsEmitting() const {
    return !interrupted_ && (loopMode_ != kPtcLoopOnce || time_ < effect_->duration);
}

// Existing particles move before new ones are emitted, so each new particle starts at age 0 at the
// emitter's position. Negative times are clamped to 0.
bool MagicSimulation::Update(double seconds) {
    // A step beyond an hour advances an hour, so that times and counts stay finite.
    const float step = float(std::clamp(seconds, 0.0, double(kPtcMaxSeconds)));
    for (size_t i = 0; i < particles_.size(); ++i) {
        Advance(particles_[i], effect_->types[i], step);
    }
    if (IsEmitting()) {
        for (size_t i = 0; i < particles_.size(); ++i) {
            Emit(i, step);
        }
    }
    time_ += step;
    // Example: duration 5, interval start 1 and time 5.5 give 1 + fmod(0.5, 4) = 1.5. When the
    // interval start is not before the duration, no wrap happens and time runs on.
    const double repeatLength = double(effect_->duration) - effect_->intervalStart;
    if (loopMode_ == kPtcLoopRepeat && repeatLength > 0.0 && time_ >= effect_->duration) {
        time_ = effect_->intervalStart + std::fmod(time_ - effect_->duration, repeatLength);
    }
    if (IsEmitting()) {
        return true;
    }
    // After emission ends, the effect goes on while any type still has a living particle.
    return std::any_of(particles_.begin(), particles_.end(), [](const auto& p) { return !p.empty(); });
}

void MagicSimulation::Advance(std::vector<MagicParticle>& particles, const PtcParticleType& type,
                              float seconds) const {
    // Gravity changes the velocity before the position moves. Survivors are packed to the front in
    // their order, and the tail is cut off afterwards.
    const float fall = type.gravity * scale_ * seconds;
    size_t kept = 0;
    for (size_t i = 0; i < particles.size(); ++i) {
        MagicParticle p = particles[i];
        p.age += seconds;
        // A particle whose age reaches its life during this step is dropped before it moves.
        if (p.age >= p.life) {
            continue;
        }
        p.vy += fall;
        p.x += p.vx * seconds;
        p.y += p.vy * seconds;
        particles[kept++] = p;
    }
    particles.resize(kept);
}

void MagicSimulation::Emit(size_t typeIndex, float seconds) {
    const PtcParticleType& type = effect_->types[typeIndex];
    float& debt = emissionDebt_[typeIndex];
    // Example: rate 2.5 and step 0.1 add 0.25 to the debt each step, so one particle is emitted
    // every fourth step.
    debt += type.rate * seconds;
    auto& particles = particles_[typeIndex];
    const float radians = std::numbers::pi_v<float> / 180.0f;
    const float due = std::floor(debt);
    debt -= due;
    // Particles beyond the limit are dropped, not owed.
    const size_t count = size_t(std::min<double>(due, double(kMaxLivingParticles - CountLiving())));
    for (size_t i = 0; i < count; ++i) {
        // The offset lies in [-spread/2, spread/2). Each particle draws one value, so the
        // generator's sequence follows the order of emission.
        const float angle = (type.direction + direction_ + (random_.Unit() - 0.5f) * type.spread) * radians;
        const float speed = type.speed * scale_;
        // Screen y grows downwards: 90 degrees points up.
        particles.push_back({x_, y_, speed * std::cos(angle), -speed * std::sin(angle), 0.0f, type.life});
    }
}

// Example: interval start 10 and longest life 3 start the time line at 7 with a 3 s window.
size_t MagicSimulation::RunToIntervalStart(float speed) {
    Restart();
    const double start = effect_->intervalStart;
    // What is emitted longer than the longest life before the interval start
    // has died by then: the time line moves straight to where it matters.
    time_ = std::max(0.0, start - GetLongestLife(*effect_));
    const double window = start - time_;
    // Clamping the speed bounds the base step to between 1/300 and 1/3 second.
    const float baseStep = kPreSimulationStep * std::clamp(speed, 0.1f, 10.0f);
    const double step = window / CountPreSimulationSteps(*effect_, window, baseStep);
    size_t work = 0;
    // The last step is cut short so that the time lands exactly on the interval start.
    while (time_ < start) {
        Update(std::min(step, start - time_));
        work += CountLiving();
    }
    return work;
}

size_t MagicSimulation::CountLiving() const {
    size_t count = 0;
    for (const auto& particles : particles_) {
        count += particles.size();
    }
    return count;
}

// Layout: magic, type count (u32), time (double), generator state (u32), then for each type its
// debt (float), its particle count (u32) and its particles.
std::string MagicSimulation::SerializeState() const {
    std::string out(kStateMagic, 4);
    const uint32_t typeCount = uint32_t(particles_.size());
    const uint32_t randomState = random_.GetState();
    Append(out, &typeCount, sizeof typeCount);
    Append(out, &time_, sizeof time_);
    Append(out, &randomState, sizeof randomState);
    for (size_t i = 0; i < particles_.size(); ++i) {
        const uint32_t count = uint32_t(particles_[i].size());
        Append(out, &emissionDebt_[i], sizeof(float));
        Append(out, &count, sizeof count);
        for (const MagicParticle& p : particles_[i]) {
            const float values[6] = {p.x, p.y, p.vx, p.vy, p.age, p.life};
            Append(out, values, sizeof values);
        }
    }
    return out;
}

bool MagicSimulation::DeserializeState(const std::string& bytes) {
    StateCursor cursor(bytes);
    char magic[4];
    uint32_t typeCount = 0;
    double time = 0.0;
    uint32_t randomState = 0;
    // A state saved for an effect with a different type count is rejected.
    if (!cursor.Take(magic) || std::memcmp(magic, kStateMagic, 4) != 0 || !cursor.Take(typeCount) ||
        typeCount != particles_.size() || !cursor.Take(time) || !std::isfinite(time) || time < 0.0 ||
        !cursor.Take(randomState)) {
        return false;
    }
    std::vector<float> debts(typeCount);
    std::vector<std::vector<MagicParticle>> particles(typeCount);
    size_t living = 0;
    for (uint32_t i = 0; i < typeCount; ++i) {
        uint32_t count = 0;
        if (!cursor.Take(debts[i]) || !std::isfinite(debts[i]) || !cursor.Take(count) ||
            count > kMaxLivingParticles - living || count > cursor.Left() / kParticleBytes) {
            return false;
        }
        living += count;
        particles[i].resize(count);
        for (MagicParticle& p : particles[i]) {
            float values[6] = {};
            if (!cursor.Take(values)) {
                return false;
            }
            p = {values[0], values[1], values[2], values[3], values[4], values[5]};
            if (!IsFinite(p)) {
                return false;
            }
        }
    }
    // Trailing bytes make the whole state invalid.
    if (cursor.Left() != 0) {
        return false;
    }
    // Members change only after the whole input has passed, so a failed load leaves the running
    // state untouched.
    time_ = time;
    random_.SetState(randomState);
    emissionDebt_ = std::move(debts);
    particles_ = std::move(particles);
    return true;
}

bool MagicSimulation::SaveState(const std::string& path) const {
    // The open fails whenever the path exists, so this call never replaces a stored state.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        return false;
    }
    const std::string bytes = SerializeState();
    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n <= 0) {
            break;
        }
        written += size_t(n);
    }
    const bool allWritten = written == bytes.size();
    const bool closed = ::close(fd) == 0;
    // A partly written file is removed, so a later LoadState cannot find it.
    if (!allWritten || !closed) {
        ::unlink(path.c_str());
        return false;
    }
    return true;
}

bool MagicSimulation::LoadState(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    struct stat info = {};
    // 32 bytes cover the 20-byte header with room to spare, plus 8 per type for debt and count.
    // Example: 2 types give 32 + 16 + 8192 * 24 = 196,656 bytes.
    const size_t limit = 32 + particles_.size() * 8 + kMaxLivingParticles * kParticleBytes;
    // Directories, devices and pipes are refused, and the size is checked before any buffer is
    // allocated.
    bool read = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && size_t(info.st_size) <= limit;
    std::string bytes;
    if (read) {
        bytes.resize(size_t(info.st_size));
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
            if (n <= 0) {
                break;
            }
            done += size_t(n);
        }
        // A read that ends early fails the load.
        read = done == bytes.size();
    }
    ::close(fd);
    return read && DeserializeState(bytes);
}

}  // namespace host::particles
