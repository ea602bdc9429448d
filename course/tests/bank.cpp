/*
 * Finds a question's row by its page name, scanning the four section banks first and the final
 * bank last.
 */
#include "course/tests/bank.h"

#include <stdexcept>

namespace course {

const BankRow& BankRowOf(const std::string& page) {
    for (const auto* bank :
         {&Section1Bank(), &Section2Bank(), &Section3Bank(), &Section4Bank(), &FinalBank()})
        for (const BankRow& row : *bank)
            if (row.page == page) return row;
    throw std::logic_error("no question page " + page);
}

}  // namespace course
