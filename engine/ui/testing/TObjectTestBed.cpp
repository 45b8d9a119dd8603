#include "engine/ui/testing/TObjectTestBed.h"

namespace kol::testing {

TObjectTestBed::TObjectTestBed()
    : context_(environment_.CreateContext()), screen_(MakeRef<TestScreen>(context_)) {}

TObjectTestBed::~TObjectTestBed() {
    screen_.Reset();
    context_.Reset();
}

}  // namespace kol::testing
