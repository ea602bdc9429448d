#pragma once

#include <string>
#include <vector>

namespace course {

// Each box must be in the state its rule gives: ticked when listed in `ticked`
// (numbered from 1), clear otherwise.
bool JudgeChoice(const std::vector<int>& ticked, const std::vector<bool>& boxes);

// The whole text must equal one of the accepted texts exactly: nothing trimmed or folded.
bool JudgeText(const std::vector<std::string>& accepted, const std::string& text);

}  // namespace course
