#include "engine/core/base/Thread.h"

#include "engine/core/base/ThreadRegistry.h"

namespace kol {

Thread::Thread(ThreadRoutine* routine) : data_(new ThreadData(routine)) {
    impl::ThreadRegistry::GetInstance().Start(data_);
}

Thread::~Thread() {
    data_->RequestStop();
}

}  // namespace kol
