/*
 * Orders and matches Russian text with ICU. Two collators are opened on first use and kept:
 * Russian(), which reads digits as numbers, serves RussianLess and AppendRussianKey, while
 * Secondary(), which ignores case, serves SameName. If a collator cannot be opened, RussianLess
 * compares bytes, AppendRussianKey adds nothing and SameName accepts only names that are identical
 * once trimmed.
 */
#include "course/results/collation.h"

#include <unicode/ucol.h>
#include <unicode/ustring.h>

#include <memory>
#include <vector>

namespace course {
namespace {

struct CloseCollator {
    void operator()(UCollator* c) const { ucol_close(c); }
};

// One collator for the process; ICU's collators are safe to share for comparing.
const UCollator* Russian() {
    // The static is initialised once even when threads race to it. A failure is kept as well: the
    // null pointer stays and opening is not tried again.
    static const std::unique_ptr<UCollator, CloseCollator> collator = [] {
        UErrorCode status = U_ZERO_ERROR;
        UCollator* c = ucol_open("ru", &status);
        // Студент2 before Студент10, ИКТ-9 before ИКТ-10.
        if (U_SUCCESS(status)) ucol_setAttribute(c, UCOL_NUMERIC_COLLATION, UCOL_ON, &status);
        // The failure may come from the attribute call after a successful open, so c can be a live
        // collator that has to be closed here.
        if (U_FAILURE(status)) {
            if (c != nullptr) ucol_close(c);
            c = nullptr;
        }
        return std::unique_ptr<UCollator, CloseCollator>(c);
    }();
    return collator.get();
}

// Case does not count; accents, and so Ё against Е, still do.
const UCollator* Secondary() {
    static const std::unique_ptr<UCollator, CloseCollator> collator = [] {
        UErrorCode status = U_ZERO_ERROR;
        UCollator* c = ucol_open("ru", &status);
        // Numeric order is not switched on here, so "ИКТ-01" and "ИКТ-1" stay different names.
        if (U_SUCCESS(status)) ucol_setStrength(c, UCOL_SECONDARY);
        if (U_FAILURE(status) && c != nullptr) {
            ucol_close(c);
            c = nullptr;
        }
        return std::unique_ptr<UCollator, CloseCollator>(c);
    }();
    return collator.get();
}

std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

bool RussianLess(const std::string& a, const std::string& b) {
    if (const UCollator* c = Russian()) {
        UErrorCode status = U_ZERO_ERROR;
        const UCollationResult r = ucol_strcollUTF8(c, a.data(), static_cast<int32_t>(a.size()), b.data(),
                                                    static_cast<int32_t>(b.size()), &status);
        if (U_SUCCESS(status) && r != UCOL_EQUAL) return r == UCOL_LESS;
    }
    // Also settles texts the collator finds equal, such as "01" and "1" in numeric order, so only
    // identical strings are equivalent in a sort.
    return a < b;
}

// Keys compared byte by byte give the collator's order. There is no tie-break on the original
// bytes as in RussianLess: "01" and "1" get the same key. On failure `into` is left as it was.
void AppendRussianKey(std::string_view utf8, std::string& into) {
    const UCollator* c = Russian();
    if (c == nullptr) return;
    // Names are short: a buffer on the stack, a longer one only for a longer text.
    UChar shortText[256];
    std::vector<UChar> longText;
    UChar* text = shortText;
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    // Broken UTF-8 as U+FFFD, as ucol_strcollUTF8 takes it.
    u_strFromUTF8WithSub(text, 256, &length, utf8.data(), static_cast<int32_t>(utf8.size()), 0xFFFD, nullptr,
                         &status);
    // On overflow the first call has still set `length` to the size needed. The status must be
    // cleared before the second call, because ICU functions do nothing when handed an error.
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        longText.resize(static_cast<std::size_t>(length));
        text = longText.data();
        status = U_ZERO_ERROR;
        u_strFromUTF8WithSub(text, length, &length, utf8.data(), static_cast<int32_t>(utf8.size()), 0xFFFD,
                             nullptr, &status);
    }
    if (U_FAILURE(status)) return;
    uint8_t shortKey[512];
    // Returns the full key size even when the buffer is too small, which is how a longer key is
    // noticed below.
    const int32_t size = ucol_getSortKey(c, text, length, shortKey, sizeof shortKey);
    if (size <= 0) return;
    // The key ends with a zero byte, which adds nothing to the order.
    if (static_cast<std::size_t>(size) <= sizeof shortKey) {
        into.append(reinterpret_cast<const char*>(shortKey), static_cast<std::size_t>(size) - 1);
        return;
    }
    // A key over 512 bytes is made again straight into the string, after what it already holds;
    // pop_back then drops the closing zero.
    const std::size_t at = into.size();
    into.resize(at + static_cast<std::size_t>(size));
    ucol_getSortKey(c, text, length, reinterpret_cast<uint8_t*>(into.data() + at), size);
    into.pop_back();
}

bool SameName(const std::string& a, const std::string& b) {
    const std::string x = Trim(a), y = Trim(b);
    // Equal bytes need no collator, so this match works even when ICU could not open one.
    if (x == y) return true;
    const UCollator* c = Secondary();
    if (c == nullptr) return false;
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult r = ucol_strcollUTF8(c, x.data(), static_cast<int32_t>(x.size()), y.data(),
                                                static_cast<int32_t>(y.size()), &status);
    return U_SUCCESS(status) && r == UCOL_EQUAL;
}

}  // namespace course
