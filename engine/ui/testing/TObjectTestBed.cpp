#include "engine/ui/testing/TObjectTestBed.h"

#include "engine/core/resources/ResourceLoader.h"

namespace kol::testing {

// Every object asks the "framework" document for its type's defaults, so the
// document exists from the start; a test may write its own.
TObjectTestBed::TObjectTestBed() {
    environment_.GetData().WriteFrameworkSettings("");
    context_ = environment_.CreateContext();
    screen_ = MakeRef<TestScreen>(context_);
}

TObjectTestBed::~TObjectTestBed() {
    screen_.Reset();
    context_.Reset();
}

void TObjectTestBed::WriteProjectSettings(const std::string& elements) const {
    environment_.GetData().WriteGameData("xml/project.xml", "<project>" + elements + "</project>");
    ResourceLoader::GetInstance()->ClearCache();
}

}  // namespace kol::testing
