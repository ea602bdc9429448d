// Coverage of the quiz pool by the theory slide show (quiz/theory/slide_coverage.cpp): every
// question window names the slides and the phrases on them that state the facts its accepted
// answer rests on. The slides are read
// from Trenvik.fodp in the source folder (KVELT_THEORY_DIR) and reduced to the plain text a
// viewer sees, one text per slide, keyed by the slide's name (its title).

#include "quiz/theory/slide_coverage.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "quiz/pages/pool.h"
#include "quiz/theory/slide_text.h"

#ifndef KVELT_THEORY_DIR
#error "KVELT_THEORY_DIR must name the folder of Trenvik.fodp"
#endif

namespace quiz {
namespace {

// A projector shows about 80 words legibly; a denser slide is split.
constexpr int kMaxWordsPerSlide = 80;

std::vector<Slide> ShowSlides() {
    const std::string path = std::string(KVELT_THEORY_DIR) + "/Trenvik.fodp";
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        ADD_FAILURE() << "cannot read " << path;
        return {};
    }
    const std::string xml{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::string error;
    std::vector<Slide> slides = ReadSlides(xml, error);
    EXPECT_EQ(error, "") << path;
    return slides;
}

TEST(SlideCoverage, PlainTextIsWhatTheViewerSees) {
    const std::string doc = R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
  xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
  xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"
  xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
  xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0">
<office:master-styles><style:master-page style:name="M"><draw:frame><draw:text-box>
  <text:p>подвал мастер-страницы</text:p></draw:text-box></draw:frame></style:master-page></office:master-styles>
<office:body><office:presentation>
<draw:page draw:name="TCP &amp; UDP" draw:style-name="a>b">
  <draw:frame><draw:text-box><text:p>PDU<text:span text:style-name="TB">-SDU</text:span> уровня N</text:p>
  <text:list><text:list-item><text:p>два<text:s text:c="3"/>пробела<text:line-break/>строка</text:p></text:list-item></text:list>
  <!-- <text:p>скрыто</text:p> --></draw:text-box></draw:frame>
  <draw:rect><text:p>R&amp;D &#8212; &#x41;</text:p><text:p/></draw:rect>
</draw:page>
<draw:page draw:name="Второй"><table:table><table:table-row>
  <table:table-cell><text:p>TCP</text:p></table:table-cell><table:table-cell><text:p>4</text:p></table:table-cell>
</table:table-row></table:table></draw:page>
</office:presentation></office:body></office:document>)";
    std::string error;
    std::vector<Slide> slides = ReadSlides(doc, error);
    EXPECT_EQ(error, "");
    ASSERT_EQ(slides.size(), 2u);
    EXPECT_EQ(slides[0].title, "TCP & UDP");
    EXPECT_EQ(slides[0].text, "PDU-SDU уровня N два пробела строка R&D — A");
    EXPECT_EQ(slides[1].title, "Второй");
    EXPECT_EQ(slides[1].text, "TCP 4");

    // The prefixes are the document's own, not fixed names.
    slides = ReadSlides(R"(<d xmlns:g="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"
        xmlns:t="urn:oasis:names:tc:opendocument:xmlns:text:1.0"><g:page g:name="Один"><t:p>слово</t:p>
        <text:p>чужое</text:p></g:page></d>)",
                        error);
    EXPECT_EQ(error, "");
    ASSERT_EQ(slides.size(), 1u);
    EXPECT_EQ(slides[0].title, "Один");
    EXPECT_EQ(slides[0].text, "слово");

    for (const char* broken : {"<d><draw:page draw:name=\"x\"><text:p>без конца",
                               "<d><draw:page><text:p>a &nbsp; b</text:p></draw:page></d>",
                               "<d><draw:page draw:name=\"x></draw:page></d>", "<d></draw:page></d>"}) {
        error.clear();
        EXPECT_TRUE(ReadSlides(broken, error).empty()) << broken;
        EXPECT_NE(error, "") << "not reported: " << broken;
    }
}

TEST(SlideCoverage, SlidesHaveDistinctTitlesAndFitAProjector) {
    const std::vector<Slide> slides = ShowSlides();
    ASSERT_FALSE(slides.empty());
    std::set<std::string> titles;
    for (std::size_t i = 0; i < slides.size(); ++i) {
        const Slide& s = slides[i];
        SCOPED_TRACE("slide " + std::to_string(i + 1) + " «" + s.title + "»");
        EXPECT_FALSE(s.title.empty()) << "a slide without a name cannot be looked up";
        EXPECT_TRUE(titles.insert(s.title).second) << "a second slide has this name";
        EXPECT_LE(Words(s.text), kMaxWordsPerSlide) << "split the slide";
    }
}

TEST(SlideCoverage, EachPhraseStandsOnItsSlide) {
    std::map<std::string, std::string> texts;
    for (const Slide& s : ShowSlides()) texts.emplace(s.title, s.text);
    ASSERT_FALSE(texts.empty());
    for (const SlideCoverage& c : SlideCoverageTable()) {
        SCOPED_TRACE(c.window);
        EXPECT_FALSE(c.facts.empty());
        for (const SlideFact& f : c.facts) {
            const auto it = texts.find(f.slide);
            if (it == texts.end()) {
                ADD_FAILURE() << "no slide «" << f.slide << "»";
                continue;
            }
            EXPECT_NE(std::string_view(f.phrase).find(' '), std::string_view::npos)
                << "a phrase stating the fact, not a keyword: " << f.phrase;
            EXPECT_NE(it->second.find(f.phrase), std::string::npos)
                << "slide «" << f.slide << "» does not state: " << f.phrase;
        }
    }
}

TEST(SlideCoverage, EveryPoolWindowHasOneRow) {
    std::map<std::string, int> rows;
    for (const SlideCoverage& c : SlideCoverageTable())
        EXPECT_EQ(++rows[c.window], 1) << c.window << " has a second row";
    std::set<std::string> pool;
    for (const auto* third : {&PoolFirstThird(), &PoolSecondThird(), &PoolLastThird()})
        for (const PoolRow& r : *third) {
            pool.insert(r.window);
            EXPECT_TRUE(rows.contains(r.window)) << r.window << " has no row";
        }
    EXPECT_EQ(pool.size(), 95u);
    for (const SlideCoverage& c : SlideCoverageTable())
        EXPECT_TRUE(pool.contains(c.window)) << c.window << " is not in the pool";
}

}  // namespace
}  // namespace quiz
