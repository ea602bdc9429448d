// course_dump_answers: the right answer of every question page, as JSON, from the banks the
// course itself asks from. An outside robot looks each page it is shown up by its question.
//   [{"page": "TVopros1_1", "test": 1, "path": 0, "number": 1, "kind": "choice",
//     "question": "...", "options": ["...", ...], "tick": [3], "type": "", "accepted": [],
//     "next": "TVopros1_3"}, ...]
// "test" is the section (1 to 4) or 0 for the final test; "tick" numbers the boxes (from 1)
// to tick, every other box stays clear; "type" is the text to type, the first of the texts
// "accepted".
#include <cstdio>
#include <string>
#include <vector>

#include "course/tests/bank.h"

namespace {

std::string Json(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (b < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", b);
            out += buf;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

template <typename T, typename F>
std::string List(const std::vector<T>& items, F each) {
    std::string out = "[";
    for (std::size_t i = 0; i < items.size(); ++i) out += (i > 0 ? ", " : "") + each(items[i]);
    return out + "]";
}

const char* KindName(course::AnswerKind kind) {
    switch (kind) {
        case course::AnswerKind::Choice:
            return "choice";
        case course::AnswerKind::Text:
            return "text";
        case course::AnswerKind::Ordering:
            return "ordering";
    }
    return "?";
}

}  // namespace

int main() {
    const std::vector<const std::vector<course::BankRow>*> banks = {
        &course::FinalBank(),    &course::Section1Bank(), &course::Section2Bank(),
        &course::Section3Bank(), &course::Section4Bank(),
    };
    std::string out = "[\n";
    bool first = true;
    for (std::size_t test = 0; test < banks.size(); ++test) {
        for (const course::BankRow& row : *banks[test]) {
            out += first ? "" : ",\n";
            first = false;
            out += "{\"page\": " + Json(row.page) + ", \"test\": " + std::to_string(test) +
                   ", \"path\": " + std::to_string(row.path) + ", \"number\": " + std::to_string(row.number) +
                   ", \"kind\": " + Json(KindName(row.kind)) + ", \"question\": " + Json(row.question) +
                   ", \"options\": " + List(row.options, Json) +
                   ", \"tick\": " + List(row.ticked, [](int n) { return std::to_string(n); }) +
                   ", \"type\": " + Json(row.accepted.empty() ? std::string() : row.accepted.front()) +
                   ", \"accepted\": " + List(row.accepted, Json) + ", \"next\": " + Json(row.next) + "}";
        }
    }
    out += "\n]\n";
    return std::fputs(out.c_str(), stdout) < 0 || std::fflush(stdout) != 0 ? 1 : 0;
}
