/*
 * Builds complete results files, tests output for valid UTF-8 and CSV, and packs a reader input
 * into one string and back. Serialize and Parse are a pair: splitting gives back what was joined
 * as long as the arguments, names and bytes do not contain the file mark and the names hold no
 * line break. The functions share no state and can be called in any order.
 */
#include "fuzz/fuzz_util.h"

namespace kvelt_fuzz {

std::string FileOf(const records::ResultRecord& record) {
    std::vector<std::string> lines = records::EncodeRecord(record);
    // Pads with blank lines up to the fixed count; a longer list would be cut to it.
    lines.resize(static_cast<std::size_t>(records::kRecordLines), records::kBlankLine);
    std::string file;
    // The separator goes between lines only, so the file does not end in CR LF.
    for (std::size_t i = 0; i < lines.size(); ++i) file += (i > 0 ? "\r\n" : "") + lines[i];
    return file;
}

bool ValidUtf8(const std::string& text) {
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n;) {
        // The lead byte sets the length. C0 and C1 are left out because they could only start
        // overlong forms, and F5 and up because they lie past U+10FFFF.
        const unsigned char b = s[i];
        std::size_t extra = 0;
        unsigned long cp = 0;
        if (b < 0x80) {
            ++i;
            continue;
        } else if (b >= 0xC2 && b <= 0xDF) {
            extra = 1, cp = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            extra = 2, cp = b & 0x0F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            extra = 3, cp = b & 0x07;
        } else {
            return false;
        }
        // i + extra is the index of the last continuation byte. E2 82 at the end of the text needs
        // index i + 2, which equals n, and is refused.
        if (i + extra >= n) return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        // Catches what the lead byte cannot: E0 80 AF decodes to 0x2F, below 0x800, and ED A0 80
        // to the surrogate 0xD800.
        if ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

// Counts the bytes that are not continuation bytes, so the text must already be valid UTF-8. Two
// Cyrillic letters take four bytes and count as 2.
std::size_t Width(const std::string& utf8) {
    std::size_t n = 0;
    for (char c : utf8)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

bool ParseCsv(const std::string& text, std::vector<std::vector<std::string>>* records, char separator) {
    records->clear();
    std::size_t i = 0;
    const std::size_t n = text.size();
    // Empty text is accepted and gives no records.
    while (i < n) {
        std::vector<std::string> record;
        while (true) {
            std::string field;
            if (i < n && text[i] == '"') {
                ++i;
                while (true) {
                    if (i >= n) return false;  // the quote never closes
                    if (text[i] == '"') {
                        // A doubled quote stands for one: "a""b" reads as a"b.
                        if (i + 1 < n && text[i + 1] == '"') {
                            field += '"';
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    field += text[i++];
                }
            } else {
                while (i < n && text[i] != separator && text[i] != '\r' && text[i] != '\n') {
                    if (text[i] == '"') return false;
                    field += text[i++];
                }
            }
            record.push_back(field);
            // A separator promises one more field, so "a,\r\n" gives "a" and an empty field.
            if (i < n && text[i] == separator) {
                ++i;
                continue;
            }
            if (i + 1 < n && text[i] == '\r' && text[i + 1] == '\n') {
                i += 2;
                break;
            }
            return false;  // a bare CR or LF, text after a closing quote, or no CR LF at the end
        }
        records->push_back(std::move(record));
    }
    return true;
}

std::string Serialize(const ReaderInput& input) {
    std::string data = input.args;
    for (const auto& [name, bytes] : input.files) data += kFileMark + name + "\n" + bytes;
    return data;
}

ReaderInput Parse(const std::string& data) {
    ReaderInput input;
    const std::string mark = kFileMark;
    std::size_t end = data.find(mark);
    input.args = data.substr(0, end);
    // With no mark left, end is npos, which substr reads as "to the end"; the last file is stored
    // and the loop stops. Any string therefore parses, even one with no files.
    while (end != std::string::npos) {
        const std::size_t start = end + mark.size();
        end = data.find(mark, start);
        const std::string chunk = data.substr(start, end == std::string::npos ? end : end - start);
        const std::size_t eol = chunk.find('\n');
        // A chunk without a line break is all name, and the file is empty.
        if (eol == std::string::npos)
            input.files.emplace_back(chunk, "");
        else
            input.files.emplace_back(chunk.substr(0, eol), chunk.substr(eol + 1));
    }
    return input;
}

}  // namespace kvelt_fuzz
