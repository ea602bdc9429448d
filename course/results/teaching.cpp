// The item analysis names where each question is taught, from the coverage tables that the
// theory's tests check against the pages and the slide show.
#include <algorithm>

#include "course/results/items.h"
#include "course/theory/coverage.h"
#include "quiz/theory/slide_coverage.h"

namespace course {

std::string TeachingOf(const std::string& window) {
    if (const TheoryCoverage* c = TheoryCoverageOf(window)) {
        std::string page = c->page;
        if (page.size() > 5 && page.compare(page.size() - 5, 5, ".html") == 0) page.resize(page.size() - 5);
        return "страница " + page + ", «" + c->heading + "»";
    }
    if (const quiz::SlideCoverage* c = quiz::SlideCoverageOf(window)) {
        std::vector<std::string> slides;
        for (const quiz::SlideFact& f : c->facts)
            if (std::find(slides.begin(), slides.end(), f.slide) == slides.end()) slides.push_back(f.slide);
        std::string out = slides.size() == 1 ? "слайд " : "слайды ";
        for (std::size_t i = 0; i < slides.size(); ++i) out += (i > 0 ? ", «" : "«") + slides[i] + "»";
        return out;
    }
    return "";
}

}  // namespace course
