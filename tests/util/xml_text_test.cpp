// XML text: what the writers escape, and what the scan reader takes back.
#include "util/xml_text.h"

#include <gtest/gtest.h>

namespace {

TEST(XmlText, EscapedTextReadsBackAndOtherAmpersandsStay) {
    const std::pair<std::string, std::string> escaped[] = {
        {"a<b>&c\"d'e", "a&lt;b&gt;&amp;c&quot;d&apos;e"},
        {"r\xB5\x01", "r\xC2\xB5"},  // Latin-1 as UTF-8, a control character dropped
    };
    for (const auto& [text, xml] : escaped) EXPECT_EQ(XmlEscape(text), xml);
    EXPECT_EQ(XmlUnescape("a&lt;b&gt;&amp;c&quot;d&apos;e"), "a<b>&c\"d'e");
    const std::pair<std::string, std::string> read[] = {
        {"&#65;&#x42;&#xe9;", "AB\xC3\xA9"}, {"R&D", "R&D"},   {"&amp", "&amp"},
        {"&#0;&#xD800;&#x;", "&#0;&#xD800;&#x;"}, {"a & b; c", "a & b; c"}, {"&unknown;", "&unknown;"}};
    for (const auto& [xml, text] : read) EXPECT_EQ(XmlUnescape(xml), text) << xml;
}

}  // namespace
