/*
 * Pulls slide titles and text out of presentation XML in one forward pass, without building a
 * tree. ReadSlides moves a byte index from tag to tag, and two pieces of state, whether a page is
 * open and how many paragraphs are open in it, decide if character data is kept. Decoded and
 * Attributes return false on bad input, which ReadSlides turns into an error with a byte offset
 * and an empty result. Blanks are collapsed only after the whole document is read, and Words
 * relies on that by treating the space as its one separator.
 */
#include "quiz/theory/slide_text.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <functional>
#include <map>
#include <utility>

#include "records/cp1251.h"

namespace quiz {
namespace {

constexpr std::string_view kDrawNs = "urn:oasis:names:tc:opendocument:xmlns:drawing:1.0";
constexpr std::string_view kTextNs = "urn:oasis:names:tc:opendocument:xmlns:text:1.0";

// A blank is added only after a non-blank, so leading ones vanish and at most one is left for the
// final pop_back: " a \n b " gives "a b".
std::string Collapsed(const std::string& s) {
    std::string out;
    for (char c : s) {
        const bool blank = c == ' ' || c == '\t' || c == '\n' || c == '\r';
        if (!blank)
            out += c;
        else if (!out.empty() && out.back() != ' ')
            out += ' ';
    }
    if (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// Text with XML's five entities and character references decoded; false on any other '&'.
bool Decoded(std::string_view s, std::string& out) {
    static const std::map<std::string_view, char> named = {
        {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '&') {
            out += s[i];
            continue;
        }
        const std::size_t semi = s.find(';', i);
        if (semi == std::string_view::npos) return false;
        const std::string_view name = s.substr(i + 1, semi - i - 1);
        if (const auto it = named.find(name); it != named.end()) {
            out += it->second;
        } else if (name.size() > 1 && name[0] == '#') {
            // "&#x41;" has the name "#x41", so its digits start at offset 2; in "&#65;" they start
            // at offset 1. Both give 'A'.
            const bool hex = name[1] == 'x';
            std::uint32_t c = 0;
            const char* first = name.data() + (hex ? 2 : 1);
            const char* last = name.data() + name.size();
            // from_chars stops at the first character that is not a digit, so end must reach last:
            // "&#12z;" fails.
            const auto [end, ec] = std::from_chars(first, last, c, hex ? 16 : 10);
            if (ec != std::errc() || end != last || first == last || c == 0 || c > 0x10FFFF) return false;
            records::AppendUtf8(c, out);
        } else {
            return false;
        }
        i = semi;
    }
    return true;
}

// Attributes of a start tag's body (after its name) as name -> raw value; false if malformed.
bool Attributes(std::string_view body, std::map<std::string, std::string, std::less<>>& out) {
    std::size_t i = 0;
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (true) {
        while (i < body.size() && blank(body[i])) ++i;
        // The slash of a self-closing tag ends the list like the end of the body does.
        if (i == body.size() || body[i] == '/') return true;
        const std::size_t eq = body.find('=', i);
        if (eq == std::string_view::npos || eq + 1 >= body.size()) return false;
        std::string_view name = body.substr(i, eq - i);
        while (!name.empty() && blank(name.back())) name.remove_suffix(1);
        const char quote = body[eq + 1];
        if (quote != '"' && quote != '\'') return false;
        // The value runs to the same kind of quote that opened it, so the other kind, '=' and '/'
        // may stand inside.
        const std::size_t close = body.find(quote, eq + 2);
        if (close == std::string_view::npos) return false;
        // emplace keeps the first value when a name is repeated.
        out.emplace(std::string(name), std::string(body.substr(eq + 2, close - eq - 2)));
        i = close + 1;
    }
}

}  // namespace

std::vector<Slide> ReadSlides(std::string_view xml, std::string& error) {
    std::vector<Slide> slides;
    std::string draw = "draw:", text = "text:";
    bool root = true, inPage = false;
    int paragraphs = 0;  // open text:p / text:h inside the current page
    // Clears the slides already gathered, so a caller never gets part of a document. error is
    // written only here and keeps its old content on success.
    const auto fail = [&](const std::string& why, std::size_t at) {
        error = why + " at byte " + std::to_string(at);
        slides.clear();
        return slides;
    };
    std::size_t i = 0;
    while (i < xml.size()) {
        if (xml[i] != '<') {
            // Text after the last tag has no '<' to end it; min turns npos into the end of the
            // input.
            const std::size_t next = std::min(xml.find('<', i), xml.size());
            std::string chars;
            if (!Decoded(xml.substr(i, next - i), chars)) return fail("unknown entity", i);
            // Indentation between tags is dropped here, but it has been decoded first, so a bad
            // entity fails the document even outside a paragraph.
            if (inPage && paragraphs > 0) slides.back().text += chars;
            i = next;
            continue;
        }
        for (const auto& [open, close] :
             {std::pair<std::string_view, std::string_view>{"<?", "?>"}, {"<!--", "-->"}})
            if (xml.substr(i, open.size()) == open) {
                const std::size_t end = xml.find(close, i);
                if (end == std::string_view::npos) return fail("unterminated " + std::string(open), i);
                i = end + close.size();
                break;
            }
        if (i >= xml.size() || xml[i] != '<') continue;
        // A tag ends at the first '>' outside quotes.
        std::size_t end = i + 1;
        char quote = 0;
        while (end < xml.size() && (quote || xml[end] != '>')) {
            if (quote && xml[end] == quote)
                quote = 0;
            else if (!quote && (xml[end] == '"' || xml[end] == '\''))
                quote = xml[end];
            ++end;
        }
        if (end == xml.size()) return fail("unterminated tag", i);
        const bool closing = xml[i + 1] == '/';
        // "</text:p>" leaves "text:p", while "<text:s/>" leaves "text:s/", whose last character
        // marks it as empty.
        const std::string_view tag = xml.substr(i + (closing ? 2 : 1), end - i - (closing ? 2 : 1));
        const bool empty = !closing && !tag.empty() && tag.back() == '/';
        const std::size_t nameEnd = std::min(tag.find_first_of(" \t\r\n/"), tag.size());
        const std::string_view name = tag.substr(0, nameEnd);
        i = end + 1;
        std::map<std::string, std::string, std::less<>> attributes;
        if (!closing && !Attributes(tag.substr(nameEnd), attributes)) return fail("malformed attributes", i);
        // The first start tag is taken as the root. A declaration such as xmlns:d with the drawing
        // namespace makes the page tag "d:page"; without one the usual prefixes stay.
        if (root && !closing) {
            root = false;
            for (const auto& [key, value] : attributes) {
                if (!key.starts_with("xmlns:")) continue;
                if (value == kDrawNs) draw = key.substr(6) + ":";
                if (value == kTextNs) text = key.substr(6) + ":";
            }
        }
        if (name == draw + "page") {
            if (closing) {
                if (!inPage || paragraphs) return fail("unbalanced page", i);
                inPage = false;
            } else if (inPage) {
                return fail("page inside a page", i);
            } else {
                std::string title;
                const auto it = attributes.find(draw + "name");
                if (it != attributes.end() && !Decoded(it->second, title)) return fail("unknown entity", i);
                slides.push_back({title, {}});
                // A self-closing page still counts as a slide, with no text, but no end tag will
                // follow to close it.
                inPage = !empty;
            }
        } else if (inPage && (name == text + "p" || name == text + "h")) {
            if (closing) {
                if (paragraphs == 0) return fail("unbalanced paragraph", i);
                --paragraphs;
                // Keeps the last word of this paragraph apart from the first of the next.
                slides.back().text += ' ';
            } else if (!empty) {
                // A count rather than a flag, because paragraphs can nest; a self-closing one has
                // no end tag to take it back down.
                ++paragraphs;
            }
        } else if (inPage && !closing &&
                   (name == text + "s" || name == text + "tab" || name == text + "line-break")) {
            slides.back().text += ' ';
        }
    }
    if (inPage) return fail("unterminated page", xml.size());
    // Runs of blanks can span several tags, so they can be collapsed only once the text is
    // complete.
    for (Slide& s : slides) s.text = Collapsed(s.text);
    return slides;
}

// Counts the steps from blank to non-blank: "a bc  d" gives 3. A tab or newline would count as
// part of a word, which suits text that ReadSlides has already collapsed.
int Words(std::string_view text) {
    int words = 0;
    bool inWord = false;
    for (char c : text) {
        const bool blank = c == ' ';
        if (!blank && !inWord) ++words;
        inWord = !blank;
    }
    return words;
}

}  // namespace quiz
