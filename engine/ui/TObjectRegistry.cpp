#include "engine/ui/TObjectRegistry.h"

namespace kol {

namespace {

constexpr const char* kTypeNames[] = {
    "TPanel",           "TScrollPanel", "TImage",      "TPackedImage", "TTiledImage", "TSpriteAni",
    "TParticleEmitter", "TText",        "TFlyingText", "TMessage",     "TCursor",     "TButton",
    "TCheckBox",        "TSlider",      "TEdit",       "TSound",       "TMusic",      "TVideo",
};

}  // namespace

TObjectRegistry::TObjectRegistry() {
    for (const char* name : kTypeNames) {
        entries_.push_back({name, nullptr});
    }
}

const TObjectFactory* TObjectRegistry::FindFactory(const std::string& typeName) const {
    for (const Entry& entry : entries_) {
        if (entry.typeName == typeName) {
            return entry.factory.get();
        }
    }
    return nullptr;
}

void TObjectRegistry::AddFactory(std::unique_ptr<TObjectFactory> factory) {
    std::string name = factory->GetTypeName();
    entries_.push_back({std::move(name), std::move(factory)});
}

}  // namespace kol
