// Loads the input as the settings document "project" and its root element as
// a screen's T-object list, through the registry's own types and the test
// types, then walks the list: a frame of updates and draws, the control list,
// every object loaded on demand, and the lookups by id.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/app/ProgressInfo.h"
#include "engine/core/base/Exception.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/ui/TControlList.h"
#include "engine/ui/TObjectList.h"
#include "engine/ui/testing/TObjectTestBed.h"
#include "engine/ui/testing/TestTObjectTypes.h"

namespace {

// One context and screen for the whole run; the objects of each input go with its list.
class Fixture {
public:
    Fixture() {
        kol::testing::RegisterTestTObjectTypes(nullptr);
        bed_.GetScreen().SetActive(true);
    }

    void Run(const std::string& document) {
        bed_.GetEnvironment().GetData().WriteGameData("xml/project.xml", document);
        kol::ResourceLoader::GetInstance()->ClearCache();
        const kol::RefCounterPtr<kol::SettingsNode> root = kol::GetSettings("project");
        kol::ProgressInfo progress;
        kol::RefCounterPtr<kol::TObjectList> list;
        try {
            list = kol::TObjectList::CreateFromNode(bed_.GetScreen(), root, nullptr, progress);
        } catch (const kol::Exception&) {
            return;
        }
        Walk(*list);
    }

private:
    void Walk(kol::TObjectList& list) {
        list.GetControlList();
        list.Update(0.1f);
        list.Draw();
        const kol::TObjectVector objects = list.GetObjects();
        for (const kol::RefCounterPtr<kol::TObjectBase>& object : objects) {
            const std::string id = object->GetId();
            kol::RefCounterPtr<kol::TObject> found;
            list.FindObjectRecursive(id, found);
            try {
                list.FindAndLoadObjects(nullptr, id);
            } catch (const kol::Exception&) {
            }
        }
        list.Update(0.1f);
        list.Draw();
    }

    kol::testing::TObjectTestBed bed_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Fixture fixture;
    fixture.Run(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
