#pragma once
// The MD5 digest of a downloaded file and its comparison with the digest that the update
// information gives.

#include <QString>

namespace kelvaronde::update {

// The MD5 digest of the whole file at path as 32 lower-case hexadecimal digits, read in pieces
// of at most 1,000,000 bytes; the empty text when the file cannot be opened or read.
QString HashOfFile(const QString& path);

// True when both texts are 32 hexadecimal digits (either case) naming the same digest. An
// empty digest, or one of any other form, never matches.
bool DigestsMatch(const QString& computed, const QString& expected);

}  // namespace kelvaronde::update
