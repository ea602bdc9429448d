/*
 * Converts text between UTF-8 and Windows-1251 through one table that iconv fills on first use;
 * after that both directions only read it. Decoding indexes the table by byte. Encoding takes one
 * code point at a time from NextCode, then tries ASCII, the Cyrillic array and a binary search in
 * turn. It gives up on the whole text at the first character it cannot convert, while decoding
 * puts in a replacement character and goes on.
 */
#include "records/cp1251.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <stdexcept>
#include <utility>
#include <vector>

namespace records {
namespace {

// Lies above 0x10FFFF, so no real code point can equal it.
constexpr char32_t kNone = 0xFFFFFFFF;

// What iconv makes of each of the 256 codes, asked once: a reader converts thousands of names,
// and each conversion through iconv costs more than a hundred steps per letter.
struct Table {
    std::array<char32_t, 256> code{};                      // kNone for the unassigned code
    std::vector<std::pair<char32_t, unsigned char>> back;  // sorted by code point
    // The letters, most of any name, looked up directly: U+0400 to U+045F, 0 where none.
    std::array<unsigned char, 0x60> cyrillic{};

    Table() {
        const iconv_t cd = iconv_open("UTF-32LE", "CP1251");
        if (cd == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error("iconv cannot convert CP1251 to UTF-32");
        for (unsigned b = 0; b < 256; ++b) {
            char in = static_cast<char>(b);
            unsigned char out[8] = {};
            char* src = &in;
            char* dst = reinterpret_cast<char*>(out);
            std::size_t left = 1, room = sizeof out;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            // A code point takes four bytes in UTF-32, so a good conversion leaves exactly 4 of
            // the 8 bytes of room. A code that fails stays out of `back`, so ToCp1251 cannot
            // produce it.
            if (iconv(cd, &src, &left, &dst, &room) == static_cast<std::size_t>(-1) || room != 4) {
                code[b] = kNone;
                continue;
            }
            // Little-endian: byte 0xC0 gives 10 04 00 00, which is U+0410. The top byte is made
            // unsigned so that the shift by 24 cannot overflow an int.
            code[b] = static_cast<char32_t>(out[0] | out[1] << 8 | out[2] << 16 |
                                            static_cast<unsigned>(out[3]) << 24);
            back.emplace_back(code[b], static_cast<unsigned char>(b));
        }
        iconv_close(cd);
        std::sort(back.begin(), back.end());
        // U+0410 lands in slot 0x10. Slot value 0 can mean "none" because byte 0 is U+0000,
        // outside this range.
        for (const auto& [c, b] : back)
            if (c >= 0x400 && c < 0x460) cyrillic[c - 0x400] = b;
    }
};

const Table& Codes() {
    // Initialised once even with several threads; if the constructor throws, the next call tries
    // again.
    static const Table table;
    return table;
}

// The code point at `at` and the bytes it takes, or 0 bytes for what is no valid UTF-8
// (broken, cut, overlong, a surrogate), as iconv refuses it.
std::size_t NextCode(const std::string& text, std::size_t at, char32_t& code) {
    const auto b = static_cast<unsigned char>(text[at]);
    std::size_t n;
    char32_t least;
    if (b < 0x80) {
        code = b;
        return 1;
    }
    // C0 and C1 could only begin overlong forms, and F5 upwards would pass U+10FFFF.
    if (b >= 0xC2 && b <= 0xDF)
        n = 2, least = 0x80;
    else if (b >= 0xE0 && b <= 0xEF)
        n = 3, least = 0x800;
    else if (b >= 0xF0 && b <= 0xF4)
        n = 4, least = 0x10000;
    else
        return 0;
    if (at + n > text.size()) return 0;
    // Keeps the payload bits of the lead byte: for D0 98, n = 2 and the mask is 0x1F, leaving
    // 0x10, and the loop makes U+0418.
    code = b & (0x7F >> n);
    for (std::size_t k = 1; k < n; ++k) {
        const auto c = static_cast<unsigned char>(text[at + k]);
        if ((c & 0xC0) != 0x80) return 0;
        code = (code << 6) | (c & 0x3F);
    }
    // `least` catches overlong forms that the lead byte lets through, such as E0 80 80, which
    // decodes to 0.
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return n;
}

}  // namespace

void AppendUtf8(char32_t c, std::string& out) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::optional<std::string> ToCp1251(const std::string& utf8) {
    const Table& table = Codes();
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t code = 0;
        const std::size_t n = NextCode(utf8, i, code);
        if (n == 0) return std::nullopt;
        unsigned char byte = 0;
        if (code < 0x80 && table.code[code] == code) {
            byte = static_cast<unsigned char>(code);
        } else if (code >= 0x400 && code < 0x460 && table.cyrillic[code - 0x400] != 0) {
            byte = table.cyrillic[code - 0x400];
        } else {
            // Pairs sort by code point, then byte, so pairing with byte 0 finds the first entry
            // for this code.
            const auto at = std::lower_bound(table.back.begin(), table.back.end(),
                                             std::pair{code, static_cast<unsigned char>(0)});
            if (at == table.back.end() || at->first != code) return std::nullopt;
            byte = at->second;
        }
        out += static_cast<char>(byte);
        i += n;
    }
    return out;
}

std::string FromCp1251(const std::string& bytes) {
    const Table& table = Codes();
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const char b : bytes) {
        const char32_t code = table.code[static_cast<unsigned char>(b)];
        if (code == kNone)
            out += "\xEF\xBF\xBD";
        else
            AppendUtf8(code, out);
    }
    return out;
}

}  // namespace records
