#pragma once
// Zip archives made with libzip for the tests of the unpacking and the download.

#include <QByteArray>
#include <QString>

#include <vector>

namespace kelvaronde::test {

struct ZipEntry {
    QByteArray name;             // as stored; a name ending in "/" is a folder
    QByteArray data;             // content of a file
    unsigned int unixMode = 0;   // with the file type bits (0100755, 0120777, ...); 0: none set
};

// Writes an archive holding entries, in order; returns whether it was written.
bool MakeZip(const QString& path, const std::vector<ZipEntry>& entries);

}  // namespace kelvaronde::test
