// The quiz with its draws taken from the command line instead of the clock:
//   listed_quiz P1 P2 ... Pn
// Each draw takes the next listed pool index, starting over after the last, so the
// walk reaches chosen question windows and a list of 30 runs the same test every time.
#include <cstdlib>
#include <memory>
#include <vector>

#include "forms/application.h"
#include "quiz/app/startup.h"
#include "quiz/app/windows.h"

namespace {

class ListedRandom : public forms::Random {
public:
    explicit ListedRandom(std::vector<int> values) : values_(std::move(values)) {}
    void Randomize() override {}
    int Below(int bound) override {
        if (values_.empty() || bound <= 0) return 0;
        const int v = values_[next_++ % values_.size()];
        return ((v % bound) + bound) % bound;
    }

private:
    std::vector<int> values_;
    std::size_t next_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    std::vector<int> values;
    for (int i = 1; i < argc; ++i) values.push_back(std::atoi(argv[i]));
    forms::Services services = forms::Services::Real();
    services.random = std::make_unique<ListedRandom>(std::move(values));
    // The quiz's own window class and icon; no journal, which is the quiz's own test's business.
    forms::Application app(std::move(services), quiz::QuizIdentity());
    quiz::CreateWindows(app);
    return app.Run();
}
