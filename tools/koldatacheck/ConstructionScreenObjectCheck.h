#pragma once

#include <string>

#include "engine/core/resources/SettingsNode.h"
#include "tools/koldatacheck/GameDataRule.h"

namespace kol::impl {

// The layouts of the city: the map and the controls over it.
inline constexpr const char kConstructionMapLayout[] = "project/Screens/Construction";
inline constexpr const char kConstructionUILayout[] = "project/Screens/ConstructionUI";

// Whether the object of the layout is one of the side panels' benefit texts
// ("BenefitDescription", "UpgradeDescription" of the controls' layout), whose
// "TextId" is not a text of its own: the panels append a benefit key to it.
// The layout check leaves that key alone; the city's text check asks for the
// completed ids.
bool IsBenefitTextPrefix(const std::string& layoutPath, const SettingsNode& object);

// Checks that the city's layouts, read as the engine loads them, hold what
// the map, its building views, highlights and fireworks, the controls, the
// chooser and the side panels look up when they are made or a building is
// selected, built or upgraded: their T-objects (the side panels' objects
// within each panel, the chooser's samples within "Samples"), the image
// templates and samples, the slide of each sliding panel, a place for every
// building of the tuning, the pictures those templates and samples name for
// every building and benefit, and the controls' screen animations that the
// code waits for. Each failure names the layout (or the animations document)
// and the object, key or picture.
void CheckConstructionScreenObjects(GameDataFailures& failures);

}  // namespace kol::impl
