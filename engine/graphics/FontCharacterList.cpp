/*
 * Supplies the characters a font renders. The language's own list comes from the "xml/chars"
 * document when it reads; otherwise a built-in list is used, built once on first use.
 */
#include "engine/graphics/FontCharacterList.h"

#include "engine/core/base/Exception.h"
#include "engine/core/base/StringUtils.h"
#include "engine/core/io/XmlNode.h"
#include "engine/core/resources/ResourceLoader.h"

namespace kol::impl {

namespace {

void AppendRange(std::u16string& text, char16_t first, char16_t last) {
    // Both ends are included, so 'A' to 'Z' appends 26 units.
    for (char16_t code = first; code <= last; ++code) {
        text += code;
    }
}

// The capitals or small letters of the Russian alphabet, with Ё after Е.
void AppendRussian(std::u16string& text, char16_t a, char16_t ye, char16_t yo) {
    AppendRange(text, a, ye);
    text += yo;
    // For the capitals this gives 0x0410 to 0x0415, then Ё, then 0x0416 up to a + 31, 0x042F: 6 +
    // 1 + 26 = 33 letters.
    AppendRange(text, static_cast<char16_t>(ye + 1), static_cast<char16_t>(a + 31));
}

std::u16string MakeBuiltInFontCharacters() {
    std::u16string text;
    AppendRussian(text, u'\u0410', u'\u0415', u'\u0401');
    AppendRussian(text, u'\u0430', u'\u0435', u'\u0451');
    AppendRange(text, u'A', u'Z');
    AppendRange(text, u'a', u'z');
    AppendRange(text, u'0', u'9');
    text += u"~`!@#$%^&*()-_=+[{]};:'`\u00B4\",<.>/?";
    text +=
        u"\u00A1\u00A2\u00A3\u00A5\u00A7\u00A9\u00AE\u00A3\u00A2\u20AC\u2122\u215B\u215C\u215D\u215E\u221A"
        u"\u00BF";
    AppendRange(text, u'\u00C0', u'\u00D6');
    text += u'\u0152';
    AppendRange(text, u'\u00D8', u'\u00DD');
    text += u'\u00DF';
    AppendRange(text, u'\u00E0', u'\u00F6');
    text += u'\u0153';
    AppendRange(text, u'\u00F8', u'\u00FD');
    text += u'\u00FF';
    return text;
}

}  // namespace

const std::u16string& GetBuiltInFontCharacters() {
    // A function-local static, so the list is built on the first call only and every call returns
    // the same string.
    static const std::u16string characters = MakeBuiltInFontCharacters();
    return characters;
}

std::u16string ReadFontCharacterList() {
    const std::string language = ResourceLoader::GetInstance()->GetLanguageId();
    try {
        RefCounterPtr<XmlNode> document;
        RefCounterPtr<XmlNode> element;
        // The built-in list is returned when the language id is empty, the document does not load,
        // or it has no element named after the language.
        if (!language.empty() &&
            ResourceLoader::GetInstance()->GetXmlResourceCache()->TryLoadDocument(
                ResourceLocator("xml/chars"), document) &&
            document->FindChild(language, element)) {
            // The element's UTF-8 text becomes UTF-16 as it stands; an empty element gives an
            // empty list rather than the built-in one.
            return Utf8ToWide(element->GetText());
        }
    } catch (const Exception&) {
        // A list that does not read leaves the built-in one.
    }
    return GetBuiltInFontCharacters();
}

}  // namespace kol::impl
