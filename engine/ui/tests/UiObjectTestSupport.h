#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/app/ProgressInfo.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/core/resources/testing/LoaderDataFolder.h"
#include "engine/render/testing/RecordingRenderer.h"
#include "engine/ui/TObjectList.h"
#include "engine/ui/testing/TObjectTestBed.h"
#include "engine/ui/testing/TestArt.h"

namespace kol::testing {

// T-objects of the engine's types read from the screen node
// "project/Screens/Test" over the recording back end.
class UiObjectTest : public ::testing::Test {
protected:
    const LoaderDataFolder& Data() const { return bed.GetEnvironment().GetData(); }
    RecordingRenderer& Renderer() const {
        return static_cast<RecordingRenderer&>(*bed.GetContext().GetRenderer());
    }

    // The font "Box" (printable ASCII and a few Cyrillic letters and the
    // euro sign, every character 10 wide, lines 10 high) and an empty text
    // table of the project in the language "EN".
    void WriteBoxFontAndTexts() const {
        ResourceLoader::GetInstance()->SetLanguageId("EN");
        std::vector<std::string> characters = PrintableAsciiCharacters();
        for (const char* extra : {"П", "р", "и", "в", "е", "т", "м", "€"}) {
            characters.emplace_back(extra);
        }
        WriteBoxFont(Data(), "Box", characters, 10, 10);
        Data().WriteGameData("xml/text_project.xml", "<Texts/>");
    }

    // The screen node with the elements (type groups).
    void WriteScreen(const std::string& elements) const {
        bed.WriteProjectSettings("<Screens><Test>" + elements + "</Test></Screens>");
    }
    // The object <id> of the type group, made from its own element.
    template <typename T>
    RefCounterPtr<T> Make(const std::string& type, const std::string& id, const std::string& keys,
                          TParentObjectLink* parent = nullptr) const {
        WriteScreen("<" + type + "><" + id + ">" + keys + "</" + id + "></" + type + ">");
        return MakeRef<T>(bed.GetScreen(), GetSettings("project/Screens/Test/" + type + "/" + id), parent);
    }
    // The screen's list of the elements, made through the registry.
    RefCounterPtr<TObjectList> Load(const std::string& elements) const {
        WriteScreen(elements);
        ProgressInfo progress;
        return TObjectList::CreateFromNode(bed.GetScreen(), GetSettings("project/Screens/Test"), nullptr,
                                           progress);
    }
    template <typename T>
    static RefCounterPtr<T> Find(const TObjectList& list, const std::string& name) {
        RefCounterPtr<T> found;
        list.FindObjectRecursive(name, found);
        return found;
    }

    TObjectTestBed bed;
};

}  // namespace kol::testing
