#include "engine/core/io/XmlPrinter.h"

#include <tinyxml.h>

#include <algorithm>
#include <cctype>

namespace kol::impl {

namespace {

// White space as the reader tells it.
bool IsWhiteSpace(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

bool IsBlank(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), IsWhiteSpace);
}

bool PrintsAsCData(const TiXmlText& text) {
    return text.CDATA() || IsBlank(text.ValueStr());
}

// TinyXML's encoding writes every white space character but the space as a
// reference. The reader drops raw spaces at the ends of a text and reads a run
// of them as one; those spaces are written as references too.
std::string EncodeText(const std::string& text) {
    std::string encoded;
    TiXmlBase::EncodeString(text, &encoded);
    std::string printed;
    printed.reserve(encoded.size());
    for (size_t i = 0; i < encoded.size(); ++i) {
        const bool betweenOthers =
            i > 0 && encoded[i - 1] != ' ' && i + 1 < encoded.size() && encoded[i + 1] != ' ';
        if (encoded[i] == ' ' && !betweenOthers) {
            printed += "&#x20;";
        } else {
            printed += encoded[i];
        }
    }
    return printed;
}

// TinyXML's printer, step for step, but for the texts and the declaration's values.
class Printer : public TiXmlVisitor {
public:
    const std::string& GetPrinted() const { return printed_; }

    bool VisitEnter(const TiXmlElement& element, const TiXmlAttribute* firstAttribute) override {
        StartLine();
        printed_ += '<';
        printed_ += element.ValueStr();
        for (const TiXmlAttribute* attribute = firstAttribute; attribute != nullptr;
             attribute = attribute->Next()) {
            printed_ += ' ';
            attribute->Print(nullptr, 0, &printed_);
        }
        const TiXmlNode* child = element.FirstChild();
        if (child == nullptr) {
            printed_ += " />";
            EndLine();
        } else {
            printed_ += '>';
            textOnTagLine_ = child == element.LastChild() && child->ToText() != nullptr &&
                             !PrintsAsCData(*child->ToText());
            if (!textOnTagLine_) {
                EndLine();
            }
        }
        ++depth_;
        return true;
    }

    bool VisitExit(const TiXmlElement& element) override {
        --depth_;
        if (element.FirstChild() == nullptr) {
            return true;
        }
        if (textOnTagLine_) {
            textOnTagLine_ = false;
        } else {
            StartLine();
        }
        printed_ += "</";
        printed_ += element.ValueStr();
        printed_ += '>';
        EndLine();
        return true;
    }

    bool Visit(const TiXmlText& text) override {
        if (PrintsAsCData(text)) {
            PrintLine("<![CDATA[", text.ValueStr(), "]]>");
        } else if (textOnTagLine_) {
            printed_ += EncodeText(text.ValueStr());
        } else {
            PrintLine("", EncodeText(text.ValueStr()), "");
        }
        return true;
    }

    bool Visit(const TiXmlDeclaration& declaration) override {
        StartLine();
        printed_ += "<?xml ";
        PrintDeclarationValue("version", declaration.Version());
        PrintDeclarationValue("encoding", declaration.Encoding());
        PrintDeclarationValue("standalone", declaration.Standalone());
        printed_ += "?>";
        EndLine();
        return true;
    }

    bool Visit(const TiXmlComment& comment) override {
        PrintLine("<!--", comment.ValueStr(), "-->");
        return true;
    }

    bool Visit(const TiXmlUnknown& unknown) override {
        PrintLine("<", unknown.ValueStr(), ">");
        return true;
    }

private:
    // A node on a line of its own: its markup around its value as it is.
    void PrintLine(const char* open, const std::string& value, const char* close) {
        StartLine();
        printed_ += open;
        printed_ += value;
        printed_ += close;
        EndLine();
    }

    void PrintDeclarationValue(const char* name, const std::string& value) {
        if (value.empty()) {
            return;
        }
        printed_ += name;
        printed_ += "=\"";
        TiXmlBase::EncodeString(value, &printed_);
        printed_ += "\" ";
    }

    void StartLine() {
        for (int level = 0; level < depth_; ++level) {
            printed_ += "    ";
        }
    }
    void EndLine() { printed_ += '\n'; }

    std::string printed_;
    int depth_ = 0;
    // Set while an element whose only child is plain text is printed.
    bool textOnTagLine_ = false;
};

}  // namespace

std::string XmlPrinter::Print(const TiXmlDocument& document) {
    Printer printer;
    document.Accept(&printer);
    return printer.GetPrinted();
}

}  // namespace kol::impl
