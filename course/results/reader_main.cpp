// course-results: the teachers' reader of results files. No windows, so no display.
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "course/results/reader.h"

int main(int argc, char** argv) {
    try {
        std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
        return course::RunReader(args, std::cout, std::cerr);
    } catch (const std::exception& e) {
        std::cerr << "course-results: " << e.what() << "\n";
        return 1;
    }
}
