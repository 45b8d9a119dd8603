/*
 * Keeps the built-in T-object types as an ordered table of name-and-factory slots, through which
 * loaders find the factory for an element name. The constructor first lists the names with empty
 * slots, then fills each slot from a factory whose type name matches. FindFactory scans the table
 * in order and takes the first match. AddFactory appends further entries after the built-in ones.
 */
#include "engine/ui/TObjectRegistry.h"

#include "engine/ui/TButton.h"
#include "engine/ui/TCheckBox.h"
#include "engine/ui/TCursor.h"
#include "engine/ui/TEdit.h"
#include "engine/ui/TFlyingText.h"
#include "engine/ui/TImage.h"
#include "engine/ui/TMessage.h"
#include "engine/ui/TMusic.h"
#include "engine/ui/TPackedImage.h"
#include "engine/ui/TPanel.h"
#include "engine/ui/TParticleEmitter.h"
#include "engine/ui/TScrollPanel.h"
#include "engine/ui/TSlider.h"
#include "engine/ui/TSpriteAni.h"
#include "engine/ui/TText.h"
#include "engine/ui/TTiledImage.h"
#include "engine/ui/TVideo.h"
#include "engine/ui/TypedTObjectFactory.h"

namespace kol {

namespace {

// This order, not the order of placement below, is the order lookups scan.
constexpr const char* kTypeNames[] = {
    "TPanel",           "TScrollPanel", "TImage",      "TPackedImage", "TTiledImage", "TSpriteAni",
    "TParticleEmitter", "TText",        "TFlyingText", "TMessage",     "TCursor",     "TButton",
    "TCheckBox",        "TSlider",      "TEdit",       "TSound",       "TMusic",      "TVideo",
};

}  // namespace

TObjectRegistry::TObjectRegistry() {
    for (const char* name : kTypeNames) {
        // Every slot starts without a factory until PlaceFactory fills it.
        entries_.push_back({name, nullptr});
    }
    PlaceFactory(std::make_unique<impl::TypedTObjectFactory<TPanel>>("TPanel"));
    PlaceFactory(std::make_unique<impl::TypedTObjectFactory<TScrollPanel>>("TScrollPanel"));
    PlaceFactory(std::make_unique<impl::TypedTObjectFactory<TImage>>("TImage"));
    PlaceFactory(std::make_unique<impl::TypedTObjectFactory<TPackedImage>>("TPackedImage"));
    PlaceFactory(std::make_unique<impl::TypedTObjectFactory<TTiledImage>>("TTiledImage"));
    PlaceFactory(std::make_unique<impl::TypedTObjectFactory<TSpriteAni>>("TSpriteAni"));
    PlaceFactory(std::make_unique<impl::TypedTObjectFactory<TText>>("TText"));
    PlaceFactory(std::make_unique<impl::TypedTObjectFactory<TFlyingText>>("TFlyingText"));
    // Fills whichever slot equals the returned factory's GetTypeName.
    PlaceFactory(MakeTMessageFactory());
    PlaceFactory(std::make_unique<impl::TypedTObjectFactory<TCursor>>("TCursor"));
    PlaceFactory(std::make_unique<impl::TypedTObjectFactory<TParticleEmitter>>("TParticleEmitter"));
    PlaceFactory(std::make_unique<impl::TypedTObjectFactory<TSound>>("TSound"));
    PlaceFactory(std::make_unique<impl::TypedTObjectFactory<TMusic>>("TMusic"));
    PlaceFactory(std::make_unique<impl::TypedTObjectFactory<TVideo>>("TVideo"));
    PlaceFactory(std::make_unique<impl::TypedTObjectFactory<TButton>>("TButton"));
    PlaceFactory(std::make_unique<impl::TypedTObjectFactory<TCheckBox>>("TCheckBox"));
    PlaceFactory(std::make_unique<impl::TypedTObjectFactory<TSlider>>("TSlider"));
    PlaceFactory(std::make_unique<impl::TypedTObjectFactory<TEdit>>("TEdit"));
}

const TObjectFactory* TObjectRegistry::FindFactory(const std::string& typeName) const {
    for (const Entry& entry : entries_) {
        // First match wins, so an entry appended by AddFactory under a name already in the table
        // is never returned.
        if (entry.typeName == typeName) {
            // May be null for a listed name whose slot was never filled; loaders treat that as an
            // unregistered type.
            return entry.factory.get();
        }
    }
    return nullptr;
}

void TObjectRegistry::PlaceFactory(std::unique_ptr<TObjectFactory> factory) {
    for (Entry& entry : entries_) {
        // Replaces any factory already in the slot. A factory whose name matches no slot is
        // destroyed when the function returns.
        if (entry.typeName == factory->GetTypeName()) {
            entry.factory = std::move(factory);
            return;
        }
    }
}

void TObjectRegistry::AddFactory(std::unique_ptr<TObjectFactory> factory) {
    // The name is read before the factory is moved into the entry.
    std::string name = factory->GetTypeName();
    entries_.push_back({std::move(name), std::move(factory)});
}

}  // namespace kol
