/*
 * Wraps a worker thread started by the registry: destruction only asks it to stop, while
 * StopAndJoin also waits.
 */
#include "engine/core/base/Thread.h"

#include "engine/core/base/ThreadRegistry.h"

namespace kol {

// data_ is declared before number_, so it exists when Start receives it.
Thread::Thread(const RefCounterPtr<ThreadRoutine>& routine)
    : data_(MakeRef<ThreadData>(routine)), number_(impl::ThreadRegistry::GetInstance().Start(data_)) {}

Thread::~Thread() {
    data_->RequestStop();
}

void Thread::StopAndJoin() {
    data_->RequestStop();
    impl::ThreadRegistry::GetInstance().Join(number_);
}

}  // namespace kol
