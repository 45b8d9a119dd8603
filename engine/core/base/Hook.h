#pragma once

#include <atomic>
#include <type_traits>

namespace kol {

// How a lower layer asks a question that only a higher layer can answer (the
// game edition, the primary monitor, the message box). The lower layer
// declares an interface and a hook holding a null answer, the answer of a
// program that installs none; a higher layer installs its own answer:
//
//   const Clock& GetClock() { return clockHook.Get(); }   // the asking layer
//   GetClockHook().Install(fakeClock);                     // the answering layer
//
// An installed answer must outlive its installation; an answer that goes
// away first takes itself out with UninstallIfCurrent. Every operation may be
// called from any thread. The interface may be a const type
// (Hook<const Clock>) when its answers are only read.
template <typename Interface>
class Hook;

// Uninstalls the answer of every hook: the state of a program that installed
// none. The test programs call it after each test.
void UninstallAllHooks();

namespace impl {

// A hook's place in the process-wide list of the hooks ever installed, which
// UninstallAllHooks walks. A hook joins the list on its first installation.
class HookListEntry {
public:
    HookListEntry(const HookListEntry&) = delete;
    HookListEntry& operator=(const HookListEntry&) = delete;

    virtual void Uninstall() = 0;

protected:
    constexpr HookListEntry() = default;
    ~HookListEntry() = default;

    void Enlist();

private:
    friend void kol::UninstallAllHooks();

    std::atomic<bool> enlisted_{false};
    HookListEntry* next_ = nullptr;
};

}  // namespace impl

template <typename Interface>
class Hook final : public impl::HookListEntry {
public:
    // The null answer must live as long as the hook; hooks are made at
    // namespace scope with constinit, so they work before any other static
    // object of the program is made.
    explicit constexpr Hook(Interface& nullAnswer) : nullAnswer_(&nullAnswer) {}

    void Install(Interface& answer) { Exchange(&answer); }
    void Uninstall() override { installed_.store(nullptr); }
    // Uninstalls the answer only while it is the installed one, so an answer
    // that goes away never takes out another.
    void UninstallIfCurrent(Interface& answer) {
        Interface* expected = &answer;
        installed_.compare_exchange_strong(expected, nullptr);
    }

    // The installed answer, else the null answer.
    Interface& Get() const {
        Interface* answer = installed_.load();
        return answer != nullptr ? *answer : *nullAnswer_;
    }
    bool IsInstalled() const { return installed_.load() != nullptr; }

private:
    template <typename>
    friend class ScopedHook;

    // Installs the answer (null: none) and returns the one it replaces.
    Interface* Exchange(Interface* answer) {
        Enlist();
        return installed_.exchange(answer);
    }

    Interface* const nullAnswer_;
    std::atomic<Interface*> installed_{nullptr};
};

// Installs an answer for its own lifetime, then puts back whatever was
// installed before (tests):
//
//   ScopedHook clock(GetClockHook(), fakeClock);
template <typename Interface>
class ScopedHook {
public:
    ScopedHook(Hook<Interface>& hook, std::type_identity_t<Interface>& answer)
        : hook_(hook), previous_(hook.Exchange(&answer)) {}
    ~ScopedHook() { hook_.Exchange(previous_); }
    ScopedHook(const ScopedHook&) = delete;
    ScopedHook& operator=(const ScopedHook&) = delete;

private:
    Hook<Interface>& hook_;
    Interface* const previous_;
};

}  // namespace kol
