#pragma once

#include <span>
#include <string>

namespace kol {

// What the value of a T-object key names.
enum class NamedResourceKind {
    Image,        // an image resource
    PackedImage,  // a packed image, or else an image resource of the same name
    Font,         // a font setting "<font name>[,<colour>]"
    TextId,       // a text id, qualified by the object's document
    QualifiedId,  // a text id that names its section ("framework/Common/Ok")
};

// One key of a T-object type's settings that names a resource. The key may
// be a path below the object ("Caption/Source{ff}"); the value names the
// resource with the suffix appended (a control's normal look "<Source>_s").
struct TObjectResourceKey {
    const char* typeName;
    const char* key;
    NamedResourceKind kind;
    const char* suffix;
};

// Every key of the T-object types that names an image, a font or a text id:
// the table to extend when a T-object reads a new such key. An object uses
// the resource only when its settings give the key.
std::span<const TObjectResourceKey> GetTObjectResourceKeys();

// True for the types whose objects hold a list of T-objects of their own,
// made from the object's settings as a screen's list is.
bool HoldsTObjectList(const std::string& typeName);

}  // namespace kol
