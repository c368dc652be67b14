/*
 * Builds a zip archive at a path with libzip, adding each entry in order as a folder or a file
 * buffer and setting its Unix mode where one is given; the first failing step discards the whole
 * archive and returns false.
 */
#include "zip_shell_fixture.h"

#include <QFile>

#include <zip.h>

namespace kelvaronde::test {

bool MakeZip(const QString& path, const std::vector<ZipEntry>& entries) {
    int code = 0;
    // ZIP_TRUNCATE makes a fresh archive even when a file already exists at path.
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (archive == nullptr) return false;
    bool ok = true;
    for (const ZipEntry& e : entries) {
        zip_int64_t index = -1;
        if (e.name.endsWith('/')) {
            index = zip_dir_add(archive, e.name.constData(), ZIP_FL_ENC_UTF_8);
        } else {
            // libzip reads the buffer when the archive is closed; entries outlive this call.
            zip_source_t* source = zip_source_buffer(archive, e.data.constData(),
                                                     static_cast<zip_uint64_t>(e.data.size()), 0);
            if (source == nullptr) {
                ok = false;
                break;
            }
            index = zip_file_add(archive, e.name.constData(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
            // A source that zip_file_add refused still belongs to the caller, so it is freed here.
            if (index < 0) zip_source_free(source);
        }
        if (index < 0) {
            ok = false;
            break;
        }
        // Unix modes sit in the upper 16 bits of the external attributes, so 0100755 is stored
        // shifted left by 16.
        if (e.unixMode != 0 &&
            zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                             static_cast<zip_uint32_t>(e.unixMode) << 16) != 0) {
            ok = false;
            break;
        }
    }
    if (!ok) {
        // Closes without writing, so a failed build leaves no partial archive behind.
        zip_discard(archive);
        return false;
    }
    return zip_close(archive) == 0;
}

}  // namespace kelvaronde::test
