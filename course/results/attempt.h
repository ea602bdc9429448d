#pragma once
// Stand-in for the records room's attempt, in the shape it offers, until that room lands:
// the gradebook and the item analysis are written against this shape only.

#include <string>
#include <vector>

namespace records {

struct AnswerItem {
    std::string window;
    bool right = false;
    std::string answer;
};

struct Attempt {
    std::string date, time;  // "YYYY-MM-DD", "HH:MM:SS"
    std::string login, surname, group, test;
    int right = 0, total = 0;
    long long duration = 0;  // seconds
    std::string grade;       // quiz "2".."5"; course ""
    std::vector<AnswerItem> answers;
    std::string file;   // the journal it came from
    std::string owner;  // the account owning that file
};

}  // namespace records
