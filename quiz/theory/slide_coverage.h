#pragma once
// Where the theory slide show teaches each question of the quiz's pool: the slides, by title,
// and the phrases on them that state the facts its accepted answer rests on. The coverage test
// checks every row against the slide show; the teachers' reader names the slides beside each
// question of its item analysis. Plain data, no dependencies.

#include <string_view>
#include <vector>

namespace quiz {

struct SlideFact {
    const char* slide;   // slide title
    const char* phrase;  // the fact as the slide's plain text states it
};

struct SlideCoverage {
    const char* window;  // "TForm2" .. "TForm96"
    std::vector<SlideFact> facts;
};

// One row per window of the pool.
const std::vector<SlideCoverage>& SlideCoverageTable();
// The row of a window, or nullptr.
const SlideCoverage* SlideCoverageOf(std::string_view window);

}  // namespace quiz
