// kvelt_soak quiz|course FIRST_SEED COUNT: COUNT whole runs from seed FIRST_SEED on; prints the
// tally as "key value" lines (fuzz/soak.sh adds them up) and exits 1 when an invariant broke.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "forms/testing/testing.h"
#include "fuzz/soak.h"

namespace kvelt_soak {

void Tally::StartRun(unsigned seed) {
    seed_ = seed;
    runFailed_ = false;
    ++runs;
}

void Tally::Check(bool ok, const std::string& invariant, const std::string& detail) {
    if (ok) return;
    ++failures[invariant];
    if (!runFailed_) ++failedRuns;
    runFailed_ = true;
    if (samples.size() < 20)
        samples.push_back("seed " + std::to_string(seed_) + ": " + invariant + ": " + detail);
}

}  // namespace kvelt_soak

int main(int argc, char** argv) {
    if (argc != 4 || (std::string(argv[1]) != "quiz" && std::string(argv[1]) != "course")) {
        std::fprintf(stderr, "usage: kvelt_soak quiz|course FIRST_SEED COUNT\n");
        return 2;
    }
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // The offscreen platform warns at every raised window; the tally is the soak's only output.
    forms::testing::SilenceQtMessages();
    const bool quiz = std::string(argv[1]) == "quiz";
    const auto first = static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10));
    const long count = std::strtol(argv[3], nullptr, 10);

    kvelt_soak::Tally tally;
    const auto start = std::chrono::steady_clock::now();
    try {
        if (quiz)
            kvelt_soak::SoakQuiz(first, count, tally);
        else
            kvelt_soak::SoakCourse(first, count, tally);
    } catch (const std::exception& e) {
        tally.Check(false, "exception", e.what());
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    std::printf(
        "runs %ld\nanswers %ld\nfiles %ld\nlong_times %ld\nabandoned %ld\nfailed_runs %ld\nseconds %.1f\n",
        tally.runs, tally.answers, tally.files, tally.longTimes, tally.abandoned, tally.failedRuns, seconds);
    for (const auto& [invariant, n] : tally.failures) std::printf("failure %ld %s\n", n, invariant.c_str());
    for (const std::string& sample : tally.samples) std::printf("sample %s\n", sample.c_str());
    return tally.failures.empty() ? 0 : 1;
}
