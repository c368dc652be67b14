#pragma once
// Unpacks the downloaded update archive (a zip archive, read with libzip). Every entry is
// checked before anything is written; the unpacking runs inside Decompress, which raises its
// end event, DecompressCompleted or Error, before it returns.

#include <QByteArray>
#include <QObject>
#include <QString>

#include <cstdint>
#include <optional>

namespace kelvaronde::update {

// Why one entry name of an archive is refused, or nothing when it may be written. Refused:
// the empty name, absolute paths, drive letters and any ":", backslashes, "." and ".."
// components, components ending in a dot or blank, device names of Windows ("CON", "nul.txt",
// "COM1"), empty components ("a//b"), control characters, text that is not UTF-8, names longer
// than 1024 bytes or deeper than 64 folders.
std::optional<QString> CheckEntryName(const QByteArray& name);

class ZipShell : public QObject {
    Q_OBJECT
public:
    enum class Operation : std::int64_t { Idle = 0, Compressing = 1, Decompressing = 2 };

    // Caps on what one archive may unpack to.
    struct Limits {
        std::int64_t maxTotalBytes = std::int64_t{1} << 30;  // 1 GiB unpacked
        std::int64_t maxEntries = 65536;
    };

    explicit ZipShell(QObject* parent = nullptr);

    // Unpacks archive into targetFolder (into the archive's own folder when targetFolder is
    // empty), making targetFolder when it is missing (its parent must exist); items of the same
    // names are replaced. First checks every entry (CheckEntryName; no links, devices or other
    // special files; no encrypted entries; no name given twice, none both a file and a folder;
    // the caps of Limits) and writes nothing when one fails. Ends with DecompressCompleted(archive, folder) or Error(detail), raised before it
    // returns; files are written with mode 0644, or 0755 when the archive marks them executable.
    void Decompress(const QString& archive, const QString& targetFolder = {});

    Operation CurrentOperation() const { return mCurrentOperation; }

    void SetLimits(const Limits& limits) { mLimits = limits; }

signals:
    void DecompressCompleted(const QString& zipFile, const QString& folder);
    // detail: why the archive was refused or could not be unpacked, for the user.
    void Error(const QString& detail);

private:
    // Runs the check and the unpacking; returns the empty text on success, else the detail.
    QString Unzip(const QString& archive, const QString& target);

    Operation mCurrentOperation = Operation::Idle;
    QString mResultFolder;
    QString mZipFile;
    Limits mLimits;
};

}  // namespace kelvaronde::update
