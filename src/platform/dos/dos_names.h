// The names DOS can hold, by its own rules, so that a name it cannot hold fails the open with "Bad file
// name" rather than doing something else: a wildcard creating A?FILES.RA, a forgotten closing
// backslash (RA=C:\RA) writing the control file as RAFLSEAR.CTL, which DOS cut to 8.3 from
// RAFLSEARCH.CTL, so that the board's own is never updated.
#pragma once

#include <cstddef>
#include <string_view>

namespace kestrel::dos {

// The longest name DOS takes, as given (its 80-byte path buffer, the closing NUL not counted).
inline constexpr std::size_t kLongestName = 79;

// Whether DOS cannot hold `name`: a character that file names cannot hold (a wildcard, a control
// character, one of " + , ; < = > [ ] |), a drive's colon anywhere but after the first letter, a part
// with two dots or nothing before its dot, a last part longer than 8.3, or a name longer than DOS
// takes. The directories before the last part may be longer than 8.3: DOS cuts those itself, as boards
// have long relied on (C:\REMOTEACCESS\).
bool cannotHold(std::string_view name);

}  // namespace kestrel::dos
