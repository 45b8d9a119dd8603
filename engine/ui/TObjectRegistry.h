#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/base/FrameworkSingleton.h"
#include "engine/ui/TObjectFactory.h"

namespace kol {

// The T-object types the XML may name, in a fixed order: "TPanel",
// "TScrollPanel", "TImage", "TPackedImage", "TTiledImage", "TSpriteAni",
// "TParticleEmitter", "TText", "TFlyingText", "TMessage", "TCursor",
// "TButton", "TCheckBox", "TSlider", "TEdit", "TSound", "TMusic", "TVideo".
// Each type's factory takes its place in the table when the type is built;
// until then its name stands there without one, so the order never changes.
// Lookups compare names exactly and take the first match.
class TObjectRegistry : public FrameworkSingleton {
public:
    struct Entry {
        std::string typeName;
        // Null while the type has none.
        std::unique_ptr<TObjectFactory> factory;
    };

    static TObjectRegistry* GetInstance() { return GetFrameworkSingleton<TObjectRegistry>(); }

    TObjectRegistry();

    const std::vector<Entry>& GetEntries() const { return entries_; }
    // The factory of the first entry of the name; null when no type has the
    // name or its type has no factory.
    const TObjectFactory* FindFactory(const std::string& typeName) const;
    // Appends a type after the fixed ones: a test's own types. The shipped
    // program's set is the fixed one.
    void AddFactory(std::unique_ptr<TObjectFactory> factory);

private:
    // Gives the fixed entry of the factory's type name its factory.
    void PlaceFactory(std::unique_ptr<TObjectFactory> factory);

    std::vector<Entry> entries_;
};

}  // namespace kol
