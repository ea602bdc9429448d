// kvelt-class-folder: the administrator's command for the class folder.
#include <iostream>
#include <string>
#include <vector>

#include "records/class_folder_admin.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const int status = records::RunClassFolder(args, std::cout, std::cerr);
    std::cout.flush();
    return std::cout ? status : 3;
}
