/*
 * Installs a heap-allocated alternate stack for signal handlers for the object's lifetime and puts
 * the earlier setting back when it is destroyed.
 */
#include "engine/core/base/SignalStack.h"

#include <unistd.h>

#include <algorithm>

namespace kol {

namespace {

// Room for a crash report writer's stack walk on top of the handler itself.
constexpr std::size_t kMinimumStackSize = 64 * 1024;

}  // namespace

std::size_t ScopedSignalStack::GetSize() {
    const long systemMinimum = sysconf(_SC_SIGSTKSZ);
    // sysconf gives -1 when the value is unknown; clamping it to 0 leaves 64 KiB as the floor.
    return std::max(kMinimumStackSize, static_cast<std::size_t>(std::max(systemMinimum, 0L)));
}

ScopedSignalStack::ScopedSignalStack() : memory_(new char[GetSize()]) {
    stack_t stack{};
    stack.ss_sp = memory_.get();
    stack.ss_size = GetSize();
    installed_ = sigaltstack(&stack, &previous_) == 0;
}

ScopedSignalStack::~ScopedSignalStack() {
    if (!installed_) {
        return;
    }
    // When no alternate stack was set before, it is disabled rather than restored.
    if ((previous_.ss_flags & SS_DISABLE) != 0) {
        stack_t disabled{};
        disabled.ss_flags = SS_DISABLE;
        sigaltstack(&disabled, nullptr);
    } else {
        sigaltstack(&previous_, nullptr);
    }
}

}  // namespace kol
