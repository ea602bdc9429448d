#pragma once
// Where the theory teaches each question of the course: the page, the heading above the place,
// and the phrase there that states the fact the accepted answer rests on. The coverage test
// checks every row against the pages; the teachers' reader names the page and heading beside
// each question of its item analysis. Plain data, no dependencies.

#include <span>
#include <string_view>

namespace course {

struct TheoryCoverage {
    const char* window;   // question window, e.g. "TVopros1_3"
    const char* page;     // theory page that answers it, "1-1.html"
    const char* heading;  // the nearest heading above the phrase on that page
    const char* phrase;   // the fact as the page's plain text states it
};

// One row per question window of the four section banks and of the final test.
std::span<const TheoryCoverage> TheoryCoverageTable();
// The row of a window, or nullptr.
const TheoryCoverage* TheoryCoverageOf(std::string_view window);

}  // namespace course
