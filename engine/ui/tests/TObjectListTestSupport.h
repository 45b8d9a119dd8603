#pragma once

#include <string>
#include <vector>

#include "engine/core/app/ProgressInfo.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/ui/TObjectList.h"
#include "engine/ui/testing/TObjectTestBed.h"
#include "engine/ui/testing/TestTObject.h"
#include "engine/ui/testing/TestTObjectTypes.h"

namespace kol::testing {

// The ids of the objects, in list order.
inline std::vector<std::string> IdsOf(const TObjectVector& objects) {
    std::vector<std::string> ids;
    for (const RefCounterPtr<TObjectBase>& object : objects) {
        ids.push_back(object->GetId());
    }
    return ids;
}

// Writes "+<id>" and "-<id>" for each object the list reports added or removed.
class RecordingListSink : public TObjectListEventSink {
public:
    void OnObjectAdded(TObjectList& /*list*/, const TObjectVector& objects) override {
        for (const std::string& id : IdsOf(objects)) {
            events.push_back("+" + id);
        }
    }
    void OnObjectRemoved(TObjectList& /*list*/, const TObjectVector& objects) override {
        for (const std::string& id : IdsOf(objects)) {
            events.push_back("-" + id);
        }
    }

    std::vector<std::string> events;
};

// A screen node "project/Screens/Test" of the test types, loaded into a list.
class TObjectListTest : public ::testing::Test {
protected:
    TObjectListTest() { RegisterTestTObjectTypes(&journal); }

    // The list of the screen node with the elements.
    RefCounterPtr<TObjectList> Load(const std::string& elements) {
        bed.WriteProjectSettings("<Screens><Test>" + elements + "</Test></Screens>");
        ProgressInfo progress;
        return TObjectList::CreateFromNode(bed.GetScreen(), GetSettings("project/Screens/Test"), nullptr,
                                           progress);
    }

    template <typename T = TestTObject>
    RefCounterPtr<T> Find(TObjectList& list, const std::string& name) {
        RefCounterPtr<T> found;
        list.FindObject(name, found);
        return found;
    }

    TObjectTestBed bed;
    TObjectJournal journal;
};

}  // namespace kol::testing
