// Loads the input as an XML document and puts every element through the
// node's readers, the copy and the printer; the printed document and the
// printed copy must load again with every text as it was, and print the same.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/io/Stream.h"
#include "engine/core/io/fuzz/FuzzXml.h"

namespace {

using kol::RefCounterPtr;
using kol::XmlNode;

// An output stream that keeps every byte written to it in one public string, so a printed document
// can be compared byte for byte and loaded again straight from memory.
class StringOutputStream : public kol::OutputStream {
public:
    std::string GetName() const override { return "printed.xml"; }
    uint32_t GetSize() override { return static_cast<uint32_t>(bytes.size()); }
    uint32_t GetPosition() override { return GetSize(); }
    void Write(const void* data, uint32_t count) override {
        bytes.append(static_cast<const char*>(data), count);
    }

    std::string bytes;
};

// Prints through the factory's saver, the same path a real save takes, and hands back the whole
// text.
std::string Print(const XmlNode& root) {
    StringOutputStream printed;
    kol::XmlFactory::SaveToStream(root, printed);
    return printed.bytes;
}

// Every element of the document, in document order, without recursion: the
// document may be nested as deeply as the reader allows.
std::vector<RefCounterPtr<XmlNode>> Elements(const RefCounterPtr<XmlNode>& root) {
    std::vector<RefCounterPtr<XmlNode>> elements;
    std::vector<RefCounterPtr<XmlNode>> pending = {root};
    // A stack of nodes still to visit. Each node's children are pushed in reverse, so its first
    // child is popped next and the list comes out in document order. Example: root R with children
    // A and B gives pending [B, A], so A and all of A's descendants are listed before B.
    while (!pending.empty()) {
        elements.push_back(pending.back());
        pending.pop_back();
        std::vector<RefCounterPtr<XmlNode>> children;
        // The children are gathered into a list first because a sibling chain can only be walked
        // forwards, and they must be pushed last to first.
        for (RefCounterPtr<XmlNode> child = elements.back()->GetFirstChildElement(); child;
             child = child->GetNextSiblingElement()) {
            children.push_back(child);
        }
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
    return elements;
}

// Writes the printed text to stderr and aborts, so the fuzzing engine keeps the input as a crash
// together with the text that failed.
[[noreturn]] void Fail(const char* what, const std::string& printed) {
    std::fprintf(stderr, "%s after a save and reload of:\n%s\n", what, printed.c_str());
    std::abort();
}

// The reload must be accepted, have as many elements, and match name and text pairwise in document
// order. Printing the reload must then give exactly the first print.
void CheckSavedTextsComeBack(const RefCounterPtr<XmlNode>& root) {
    const std::string printed = Print(*root);
    const RefCounterPtr<XmlNode> reloaded =
        kol::fuzz::LoadXml(reinterpret_cast<const uint8_t*>(printed.data()), printed.size(), "printed.xml");
    if (!reloaded) {
        Fail("refused", printed);
    }
    const std::vector<RefCounterPtr<XmlNode>> before = Elements(root);
    const std::vector<RefCounterPtr<XmlNode>> after = Elements(reloaded);
    if (before.size() != after.size()) {
        Fail("elements differ", printed);
    }
    for (size_t i = 0; i < before.size(); ++i) {
        if (before[i]->GetName() != after[i]->GetName() || before[i]->GetText() != after[i]->GetText()) {
            Fail("a text differs", printed);
        }
    }
    // The original input is never compared with a print, only the first print with the second. A
    // first print may differ from the input, but printing must not change it again.
    if (Print(*reloaded) != printed) {
        Fail("the print differs", printed);
    }
}

// Keys made from what the document holds, so that lookups find something.
std::vector<std::string> KeysOf(const XmlNode& node) {
    // The three fixed keys carry the variant markers. The others come from the node's first child
    // and first grandchild, so plain, marked and two-level "/" lookups all have something to find.
    std::vector<std::string> keys = {"{ff}", "Value{ff}", "{os}/{ff}"};
    if (RefCounterPtr<XmlNode> child = node.GetFirstChildElement()) {
        keys.push_back(child->GetName());
        keys.push_back(child->GetName() + "{ff}");
        if (RefCounterPtr<XmlNode> grandchild = child->GetFirstChildElement()) {
            keys.push_back(child->GetName() + "/" + grandchild->GetName());
        }
    }
    return keys;
}

// Every reader's result is thrown away. Only a crash or a sanitizer finding counts.
// GetStringRequired throws kol::Exception for a missing key, and that is caught so the remaining
// keys are still tried.
void ReadElement(const XmlNode& node) {
    node.GetPath();
    node.GetText();
    node.HasAttributes();
    RefCounterPtr<XmlNode> parent;
    node.GetParent(parent);
    for (const char* name : {"x", "name", "tile", "lock"}) {
        node.GetAttribute(name);
        node.GetIntAttribute(name, 0);
    }
    for (const std::string& key : KeysOf(node)) {
        RefCounterPtr<XmlNode> found;
        node.FindChild(key, found);
        node.GetString(key);
        node.GetBool(key, false);
        node.GetInt(key, 0);
        node.GetFloat(key, 0.0f);
        try {
            node.GetStringRequired(key);
        } catch (const kol::Exception&) {
        }
    }
}

}  // namespace

// Inputs the loader refuses end the run quietly. Accepted ones are read element by element, then
// copied into a fresh document of the same root name. Both the original and the copy must survive
// the print-and-reload check.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const RefCounterPtr<XmlNode> root = kol::fuzz::LoadXml(data, size, "fuzz.xml");
    if (!root) {
        return 0;
    }
    for (const RefCounterPtr<XmlNode>& element : Elements(root)) {
        ReadElement(*element);
    }
    const RefCounterPtr<XmlNode> copy = kol::XmlFactory::CreateDocument(root->GetName());
    root->CopyContentTo(*copy);
    CheckSavedTextsComeBack(root);
    CheckSavedTextsComeBack(copy);
    return 0;
}
