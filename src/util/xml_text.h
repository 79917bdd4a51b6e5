#pragma once
// Text inside XML files the program writes (the ICEM model exports, the
// near-field scan file) and reads back.
#include <string>
#include <string_view>

// Text made safe for XML content and attribute values: & < > " ' as entities,
// given as UTF-8 (a byte sequence that is not UTF-8 is read as Latin-1), and
// without the control characters XML 1.0 cannot carry (all but tab, LF, CR).
std::string XmlEscape(std::string_view text);

// The text an XML parser reads from escaped content: the five named entities
// and character references (&#65; &#x41;) replaced by their characters, in
// UTF-8. An '&' that begins no entity, and a reference to a character XML
// cannot carry, stay as they stand.
std::string XmlUnescape(std::string_view text);
