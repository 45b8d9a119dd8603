#pragma once

#include <algorithm>
#include <string>

#include "engine/core/base/FrameworkSingleton.h"
#include "engine/core/io/testing/DataFolder.h"
#include "engine/core/resources/ResourceLoader.h"

namespace kol::testing {

// A data folder that the resource loader singleton reads from, for code that
// reaches the data through the singleton (texts, settings). Every singleton
// goes with it.
class LoaderDataFolder : public DataFolder {
public:
    LoaderDataFolder() { ResourceLoader::GetInstance()->SetDataDirectory(Root()); }
    ~LoaderDataFolder() { ResetFrameworkSingletons(); }

    // The framework text table; the elements go below its root.
    void WriteFrameworkTexts(const std::string& elements) const {
        WriteGameData("xml/text_framework.xml", "<Texts>" + elements + "</Texts>");
    }
    // The framework settings; the elements go below its root.
    void WriteFrameworkSettings(const std::string& elements) const {
        WriteGameData("xml/framework.xml", "<framework>" + elements + "</framework>");
    }
};

// One text of the language "EN": <Id><EN>text</EN></Id>, where the id may be
// a path ("Date/Today").
inline std::string EnglishText(const std::string& id, const std::string& text) {
    std::string open;
    std::string close;
    size_t start = 0;
    while (start <= id.size()) {
        const size_t end = std::min(id.find('/', start), id.size());
        const std::string name = id.substr(start, end - start);
        open += "<" + name + ">";
        close = "</" + name + ">" + close;
        start = end + 1;
    }
    return open + "<EN>" + text + "</EN>" + close;
}

}  // namespace kol::testing
