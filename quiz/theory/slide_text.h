#pragma once
// The text of a flat OpenDocument presentation (.fodp) as a slide show viewer shows it, read
// without LibreOffice: a test of the slide show looks up its slides by name and searches their
// words.

#include <string>
#include <string_view>
#include <vector>

namespace quiz {

struct Slide {
    std::string title;  // draw:name of the page
    std::string text;   // plain text of every paragraph on it, in document order
};

// The slides with the text a viewer sees: paragraphs (text:p, text:h) in document order, each
// ending in a blank; spans run inline; text:s, text:tab and text:line-break are blanks; runs of
// blanks collapse to one. Master pages are not slides. The namespace prefixes are the ones the
// root element declares. A document that is not well-formed enough to read yields no slides and
// sets error.
std::vector<Slide> ReadSlides(std::string_view xml, std::string& error);

// Words of a slide's text, as counted for legibility: runs of non-blanks.
int Words(std::string_view text);

}  // namespace quiz
