#pragma once

#include <string>

#include "records/clock.h"
#include "records/cp1251.h"
#include "records/error.h"
#include "records/save.h"

namespace forms {

// A failed file operation; the layer shows it in the error box. The records room owns it.
using InOutError = records::InOutError;

// Dates, times and Windows-1251 as the records keep them (see records/).
using records::DateTimeFromParts;
using records::FormatLongTime;
using records::FormatShortDate;
using records::FromCp1251;
using records::SaveFileAtomically;
using records::ToCp1251;
using records::WriteFailureReason;

// The directory of the running executable, with a trailing separator.
std::string ExecutableDirectory();

}  // namespace forms
