// course-results: the teachers' reader of results files. No windows, so no display.
#include <fcntl.h>
#include <unistd.h>

#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "course/results/reader.h"

int main(int argc, char** argv) {
    // A standard stream started closed keeps its number taken, by something that cannot be
    // written to: no file opened later becomes "standard output", and writing fails as it should.
    for (int fd = 0; fd <= 2; ++fd)
        if (::fcntl(fd, F_GETFD) < 0) ::open("/dev/null", O_RDONLY);
    try {
        std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
        return course::RunReader(args, std::cout, std::cerr);
    } catch (const std::exception& e) {
        std::cerr << "course-results: " << e.what() << "\n";
        return 1;
    }
}
