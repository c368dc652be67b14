#include "update/zip_shell.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <zip.h>

#include <array>
#include <cerrno>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#if defined(Q_OS_UNIX)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace kelvaronde::update {

namespace {

constexpr int kMaxNameBytes = 1024;
constexpr int kMaxDepth = 64;
// Windows marks links and junctions with this attribute; a zip entry never needs it.
constexpr zip_uint32_t kDosReparsePoint = 0x400;
// Unix file types in the high half of the external attributes.
constexpr zip_uint32_t kUnixTypeMask = 0170000;
constexpr zip_uint32_t kUnixRegular = 0100000;
constexpr zip_uint32_t kUnixFolder = 0040000;

struct ZipCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct ZipFileCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

// One entry to write, as the check found it.
struct Item {
    zip_uint64_t index = 0;
    QByteArray name;                 // as the archive gives it
    std::vector<std::string> parts;  // path components below the target folder
    bool folder = false;
    bool executable = false;
    zip_uint64_t size = 0;
};

// Names that Windows takes for devices in any folder, with or without an extension.
bool IsDeviceName(const QByteArray& part) {
    const QByteArray base = part.left(part.indexOf('.') < 0 ? part.size() : part.indexOf('.')).toUpper();
    static const std::array<const char*, 4> kPlain = {"CON", "PRN", "AUX", "NUL"};
    for (const char* device : kPlain) {
        if (base == device) return true;
    }
    return base.size() == 4 && (base.startsWith("COM") || base.startsWith("LPT")) && base[3] >= '1' &&
           base[3] <= '9';
}

QString Quoted(const QByteArray& name) { return QStringLiteral("\"%1\"").arg(QString::fromUtf8(name)); }

QString Refused(const QString& why) { return QStringLiteral("The update archive was refused: %1").arg(why); }

// Takes the checked items in archive order; returns why two of them cannot both be written (a
// name given twice, or one name both a file and a folder, in either order), or the empty text.
// Names compare exactly, component by component.
QString FindNameClash(const std::vector<Item>& items) {
    enum class Kind { ImpliedFolder, Folder, File };
    std::map<std::string, Kind> seen;
    const auto both = [](const std::string& path) {
        return Refused(QStringLiteral("the entry %1 is both a file and a folder.")
                           .arg(Quoted(QByteArray::fromStdString(path))));
    };
    for (const Item& item : items) {
        std::string path;
        for (std::size_t i = 0; i + 1 < item.parts.size(); ++i) {
            path += (i == 0 ? "" : "/") + item.parts[i];
            const auto [at, added] = seen.emplace(path, Kind::ImpliedFolder);
            if (!added && at->second == Kind::File) return both(path);
        }
        path += (item.parts.size() == 1 ? "" : "/") + item.parts.back();
        const Kind kind = item.folder ? Kind::Folder : Kind::File;
        const auto [at, added] = seen.emplace(path, kind);
        if (added) continue;
        if (at->second == kind) return Refused(QStringLiteral("the entry %1 appears twice.").arg(Quoted(item.name)));
        if (at->second == Kind::ImpliedFolder && kind == Kind::Folder) {
            at->second = Kind::Folder;
            continue;
        }
        return both(path);
    }
    return {};
}

QString CannotUnpack(const Item& item) {
    return QStringLiteral("The entry %1 cannot be unpacked.").arg(Quoted(item.name));
}

// Takes an open archive, one checked item, the running total of unpacked bytes with its cap,
// and put, which writes a piece and answers whether it could; streams the entry through put,
// holding it to its declared size. Returns the empty text or the detail of a failure.
QString CopyEntry(zip_t* archive, const Item& item, std::int64_t& total, std::int64_t maxTotal,
                  const std::function<bool(const char*, zip_int64_t)>& put) {
    std::array<char, 64 * 1024> buffer{};
    const QString cannot = CannotUnpack(item);
    const std::unique_ptr<zip_file_t, ZipFileCloser> in(zip_fopen_index(archive, item.index, 0));
    if (!in) return cannot;
    zip_uint64_t written = 0;
    for (;;) {
        const zip_int64_t got = zip_fread(in.get(), buffer.data(), buffer.size());
        if (got < 0) return QStringLiteral("The entry %1 is damaged.").arg(Quoted(item.name));
        if (got == 0) break;
        written += static_cast<zip_uint64_t>(got);
        total += got;
        if (written > item.size || total > maxTotal) {
            return QStringLiteral("The update archive unpacks to more than it declares.");
        }
        if (!put(buffer.data(), got)) return cannot;
    }
    if (written != item.size) return QStringLiteral("The entry %1 is damaged.").arg(Quoted(item.name));
    return {};
}

#if defined(Q_OS_UNIX)

// A descriptor closed when it goes.
class Fd {
public:
    explicit Fd(int fd = -1) : mFd(fd) {}
    ~Fd() {
        if (mFd >= 0) ::close(mFd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    Fd(Fd&& other) noexcept : mFd(std::exchange(other.mFd, -1)) {}
    Fd& operator=(Fd&& other) noexcept {
        if (this != &other) {
            if (mFd >= 0) ::close(mFd);
            mFd = std::exchange(other.mFd, -1);
        }
        return *this;
    }
    int get() const { return mFd; }
    bool ok() const { return mFd >= 0; }

private:
    int mFd;
};

// Opens (making it when missing) the folder part inside the open folder parent, never
// following a link.
Fd OpenOrMakeFolder(int parent, const std::string& part) {
    if (::mkdirat(parent, part.c_str(), 0755) != 0 && errno != EEXIST) return Fd{};
    return Fd{::openat(parent, part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)};
}

// Writes the checked items below target. Returns the empty text or the detail of a failure.
QString WriteItems(zip_t* archive, const QString& target, const std::vector<Item>& items,
                   std::int64_t maxTotal) {
    const QByteArray targetPath = QFile::encodeName(target);
    if (::mkdir(targetPath.constData(), 0700) != 0 && errno != EEXIST) {
        return QStringLiteral("The folder for the update cannot be made.");
    }
    const Fd top(::open(targetPath.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!top.ok()) return QStringLiteral("The folder for the update cannot be opened.");

    std::int64_t total = 0;
    for (const Item& item : items) {
        const QString cannot = CannotUnpack(item);
        const std::size_t folders = item.folder ? item.parts.size() : item.parts.size() - 1;
        Fd dir(::dup(top.get()));
        for (std::size_t i = 0; i < folders && dir.ok(); ++i) dir = OpenOrMakeFolder(dir.get(), item.parts[i]);
        if (!dir.ok()) return cannot;
        if (item.folder) continue;

        const std::string& name = item.parts.back();
        struct stat st {};
        if (::fstatat(dir.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
            if (S_ISDIR(st.st_mode) || ::unlinkat(dir.get(), name.c_str(), 0) != 0) return cannot;
        }
        const Fd out(::openat(dir.get(), name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                              item.executable ? 0755 : 0644));
        if (!out.ok()) return cannot;

        const QString failure =
            CopyEntry(archive, item, total, maxTotal, [&out](const char* p, zip_int64_t left) {
                while (left > 0) {
                    const ssize_t put = ::write(out.get(), p, static_cast<std::size_t>(left));
                    if (put < 0) {
                        if (errno == EINTR) continue;
                        return false;
                    }
                    p += put;
                    left -= put;
                }
                return true;
            });
        if (!failure.isEmpty()) return failure;
    }
    return {};
}

#else  // Windows: the names are checked, so Qt's file functions write them below target.

QString WriteItems(zip_t* archive, const QString& target, const std::vector<Item>& items,
                   std::int64_t maxTotal) {
    if (!QFileInfo(target).isDir() && !QDir().mkdir(target)) {
        return QStringLiteral("The folder for the update cannot be made.");
    }
    std::int64_t total = 0;
    for (const Item& item : items) {
        const QString cannot = CannotUnpack(item);
        QString path = target;
        for (const std::string& part : item.parts) path += u'/' + QString::fromStdString(part);
        if (item.folder) {
            if (!QDir().mkpath(path)) return cannot;
            continue;
        }
        if (!QDir().mkpath(QFileInfo(path).absolutePath())) return cannot;
        QFile::remove(path);
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return cannot;
        const QString failure = CopyEntry(archive, item, total, maxTotal,
                                          [&out](const char* p, zip_int64_t got) { return out.write(p, got) == got; });
        if (!failure.isEmpty()) return failure;
    }
    return {};
}

#endif

}  // namespace

std::optional<QString> CheckEntryName(const QByteArray& name) {
    if (name.isEmpty()) return QStringLiteral("an entry without a name");
    if (name.size() > kMaxNameBytes) return QStringLiteral("a name that is too long");
    for (const char c : name) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return QStringLiteral("a control character");
        if (c == '\\') return QStringLiteral("a backslash");
        if (c == ':') return QStringLiteral("a drive letter or colon");
    }
    if (name.startsWith('/')) return QStringLiteral("an absolute path");
    QByteArray body = name;
    if (body.endsWith('/')) body.chop(1);
    const QList<QByteArray> parts = body.split('/');
    if (parts.size() > kMaxDepth) return QStringLiteral("too many folders");
    for (const QByteArray& part : parts) {
        if (part.isEmpty()) return QStringLiteral("an empty path component");
        if (part == "." || part == "..") return QStringLiteral("a \".\" or \"..\" component");
        // Windows drops blanks and dots at the end of a name ("..." and ".. " would be "..").
        if (part.endsWith('.') || part.endsWith(' ')) return QStringLiteral("a name ending in a dot or blank");
        if (IsDeviceName(part)) return QStringLiteral("a device name");
    }
    if (QString::fromUtf8(name).toUtf8() != name) return QStringLiteral("a name that is not UTF-8");
    return std::nullopt;
}

ZipShell::ZipShell(QObject* parent) : QObject(parent) {}

void ZipShell::Decompress(const QString& archive, const QString& targetFolder) {
    const QString target = targetFolder.isEmpty() ? QFileInfo(archive).absolutePath() : targetFolder;
    mResultFolder = QDir::cleanPath(QFileInfo(target).absoluteFilePath());
    mZipFile = archive;
    mCurrentOperation = Operation::Decompressing;

    const QString failure = Unzip(archive, mResultFolder);
    if (!failure.isEmpty()) {
        // As after any failed unpacking, the operation and its items stay until the next call.
        emit Error(failure);
        return;
    }
    // The end event comes before the state is cleared, so its handler still sees the operation.
    const QString zipFile = mZipFile;
    const QString folder = mResultFolder;
    emit DecompressCompleted(zipFile, folder);
    mResultFolder.clear();
    mZipFile.clear();
    mCurrentOperation = Operation::Idle;
}

QString ZipShell::Unzip(const QString& archivePath, const QString& target) {
    const QByteArray path = QFile::encodeName(archivePath);
    int code = 0;
    std::unique_ptr<zip_t, ZipCloser> archive(zip_open(path.constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code));
    // The consistency check refuses a name given twice without naming it: read the archive
    // once more without that check, only to find the name for the refusal below.
    const bool nameTwice = !archive && code == ZIP_ER_EXISTS;
    if (nameTwice) archive.reset(zip_open(path.constData(), ZIP_RDONLY, &code));
    if (!archive) return QStringLiteral("The file is not a readable zip archive.");

    const QFileInfo targetInfo(target);
    if (targetInfo.isSymLink() || (targetInfo.exists() && !targetInfo.isDir())) {
        return QStringLiteral("The folder for the update is not a plain folder.");
    }

    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    if (count < 0 || count > mLimits.maxEntries) return QStringLiteral("The update archive holds too many entries.");

    // Every entry is checked before anything is written.
    std::vector<Item> items;
    items.reserve(static_cast<std::size_t>(count));
    std::int64_t declared = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(archive.get(), index, 0, &st) != 0 || (st.valid & ZIP_STAT_NAME) == 0) {
            return QStringLiteral("The update archive is damaged.");
        }
        const QByteArray name(st.name);
        if (const auto why = CheckEntryName(name)) {
            return QStringLiteral("The update archive was refused: the entry %1 has %2.").arg(Quoted(name), *why);
        }
        zip_uint8_t opsys = 0;
        zip_uint32_t attributes = 0;
        if (zip_file_get_external_attributes(archive.get(), index, 0, &opsys, &attributes) != 0) {
            return QStringLiteral("The update archive is damaged.");
        }
        Item item;
        item.index = index;
        item.name = name;
        item.folder = name.endsWith('/');
        if ((attributes & kDosReparsePoint) != 0) {
            return QStringLiteral("The update archive was refused: the entry %1 is a link.").arg(Quoted(name));
        }
        if (opsys == ZIP_OPSYS_UNIX || opsys == ZIP_OPSYS_OS_X) {
            const zip_uint32_t mode = attributes >> 16;
            const zip_uint32_t type = mode & kUnixTypeMask;
            if (type != 0 && type != kUnixRegular && type != kUnixFolder) {
                return QStringLiteral("The update archive was refused: the entry %1 is a link or a special file.")
                    .arg(Quoted(name));
            }
            if (type == kUnixFolder) item.folder = true;
            item.executable = (mode & 0111) != 0;
        }
        if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) != 0 && st.encryption_method != ZIP_EM_NONE) {
            return QStringLiteral("The update archive was refused: the entry %1 is encrypted.").arg(Quoted(name));
        }
        if ((st.valid & ZIP_STAT_SIZE) == 0) return QStringLiteral("The update archive is damaged.");
        item.size = item.folder ? 0 : st.size;
        if (item.folder && st.size != 0) {
            return QStringLiteral("The update archive was refused: the folder entry %1 holds data.").arg(Quoted(name));
        }
        if (st.size > static_cast<zip_uint64_t>(mLimits.maxTotalBytes) ||
            (declared += static_cast<std::int64_t>(st.size)) > mLimits.maxTotalBytes) {
            return QStringLiteral("The update archive unpacks to more than the allowed size.");
        }
        QByteArray body = name;
        if (body.endsWith('/')) body.chop(1);
        for (const QByteArray& part : body.split('/')) item.parts.push_back(part.toStdString());
        items.push_back(std::move(item));
    }
    if (const QString clash = FindNameClash(items); !clash.isEmpty()) return clash;
    if (nameTwice) return QStringLiteral("The file is not a readable zip archive.");
    return WriteItems(archive.get(), target, items, mLimits.maxTotalBytes);
}

}  // namespace kelvaronde::update
