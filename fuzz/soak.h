#pragma once

#include <map>
#include <random>
#include <string>
#include <vector>

// Whole seeded runs of the programs through the test driver, their invariants checked after
// every answer (README.md). One run of one seed is the same run every time.
namespace kvelt_soak {

class Tally {
public:
    // Counts a broken invariant of the run under way; keeps the first few for the report.
    void Check(bool ok, const std::string& invariant, const std::string& detail = {});
    bool RunFailed() const { return runFailed_; }
    void StartRun(unsigned seed);

    long runs = 0;
    long answers = 0;
    long files = 0;      // results files written and read back
    long longTimes = 0;  // times of ten hours or more in them
    long abandoned = 0;  // quiz tests left by "Выход"
    long failedRuns = 0;
    std::map<std::string, long> failures;  // by invariant
    std::vector<std::string> samples;

private:
    unsigned seed_ = 0;
    bool runFailed_ = false;
};

void SoakQuiz(unsigned firstSeed, long count, Tally& tally);
void SoakCourse(unsigned firstSeed, long count, Tally& tally);

inline bool Coin(std::mt19937& g, double p) {
    return std::bernoulli_distribution(p)(g);
}
inline int Uniform(std::mt19937& g, int from, int to) {
    return std::uniform_int_distribution<int>(from, to)(g);
}

}  // namespace kvelt_soak
