#include "update/temp_folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cerrno>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#if defined(Q_OS_UNIX)
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace kelvaronde::update {

namespace {

constexpr QLatin1StringView kTemporaryPrefix("kelvaronde-update-");

}  // namespace

QString GetTemporaryFolder() {
    // QTemporaryDir makes the folder with mode 0700 and a name no other call can get; the
    // process id in the name lets a later run tell whether the folder is still in use.
    QTemporaryDir dir(QDir::tempPath() + u'/' + kTemporaryPrefix + QString::number(QCoreApplication::applicationPid()) +
                      QStringLiteral("-XXXXXX"));
    if (!dir.isValid()) return {};
    dir.setAutoRemove(false);
    return QDir::cleanPath(QFileInfo(dir.path()).absoluteFilePath());
}

bool LiesDirectlyIn(const QString& path, const QString& folder) {
    if (path.isEmpty() || folder.isEmpty()) return false;
    const QFileInfo item(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    const QString name = item.fileName();
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return false;
    const auto resolved = [](const QString& f) {
        const QFileInfo info(f);
        const QString canonical = info.canonicalFilePath();
        return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
    };
    return resolved(item.absolutePath()) == resolved(folder);
}

bool DeleteRecursiveIn(const QString& path, const QString& folder) {
    if (!LiesDirectlyIn(path, folder)) return false;
    DeleteRecursive(path);
    return true;
}

QString SafePathComponent(const QString& name) {
    static const QString kReserved = QStringLiteral("<>:\"/\\|?*");
    QString out;
    out.reserve(name.size());
    for (const QChar c : name) {
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format) continue;
        out.append(kReserved.contains(c) ? QChar(u'_') : c);
    }
    const auto trimmable = [](QChar c) { return c.isSpace() || c == u'.'; };
    qsizetype first = 0;
    qsizetype last = out.size();
    while (first < last && trimmable(out.at(first))) ++first;
    while (last > first && trimmable(out.at(last - 1))) --last;
    out = out.mid(first, last - first).left(200);
    // Cutting may leave blanks or dots at the end again.
    while (!out.isEmpty() && trimmable(out.back())) out.chop(1);
    return out;
}

#if defined(Q_OS_UNIX)

namespace {

struct Entry {
    std::string name;
    bool folder = false;  // a real folder, not a link to one
};

// Lists the items of the open folder fd (not "." and ".."), each typed without following
// links; with wanted, only the items whose name it accepts, and no other item is looked at.
// Takes over fd and closes it.
std::vector<Entry> ListFolder(int fd, const std::function<bool(const std::string&)>& wanted = {}) {
    std::vector<Entry> entries;
    DIR* dir = ::fdopendir(fd);
    if (dir == nullptr) {
        ::close(fd);
        return entries;
    }
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name == "." || name == ".." || (wanted && !wanted(name))) continue;
        struct stat st {};
        if (::fstatat(::dirfd(dir), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        entries.push_back({name, S_ISDIR(st.st_mode)});
    }
    ::closedir(dir);
    return entries;
}

int OpenFolderAt(int parentFd, const char* name) {
    return ::openat(parentFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

bool Writeable(const struct stat& st) { return S_ISLNK(st.st_mode) || (st.st_mode & S_IWUSR) != 0; }

// Removes the item name inside the open folder parentFd, as DeleteRecursive describes.
void DeleteAt(int parentFd, const std::string& name) {
    struct stat st {};
    if (::fstatat(parentFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return;
    if (!Writeable(st)) return;
    if (!S_ISDIR(st.st_mode)) {
        ::unlinkat(parentFd, name.c_str(), 0);
        return;
    }
    const int fd = OpenFolderAt(parentFd, name.c_str());
    if (fd < 0) return;
    // Keep a second descriptor to work in while ListFolder consumes the first.
    const int work = ::dup(fd);
    const std::vector<Entry> entries = ListFolder(fd);
    if (work < 0) return;
    for (const Entry& e : entries) {
        if (e.folder) DeleteAt(work, e.name);
    }
    for (const Entry& e : entries) {
        if (!e.folder) ::unlinkat(work, e.name.c_str(), 0);
    }
    ::close(work);
    ::unlinkat(parentFd, name.c_str(), AT_REMOVEDIR);
}

// Splits an absolute, clean path into its parent folder and its own name.
bool SplitPath(const QString& path, QByteArray& parent, std::string& name) {
    if (path.isEmpty()) return false;
    const QFileInfo info(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    const QString own = info.fileName();
    if (own.isEmpty() || own == QLatin1String(".") || own == QLatin1String("..")) return false;
    parent = QFile::encodeName(info.absolutePath());
    name = QFile::encodeName(own).toStdString();
    return true;
}

}  // namespace

void DeleteRecursive(const QString& path) {
    QByteArray parent;
    std::string name;
    if (!SplitPath(path, parent, name)) return;
    const int parentFd = ::open(parent.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parentFd < 0) return;
    DeleteAt(parentFd, name);
    ::close(parentFd);
}

void DeleteDSStoreFiles(const QString& folder) {
    if (folder.isEmpty()) return;
    const QByteArray top = QFile::encodeName(QDir::cleanPath(QFileInfo(folder).absoluteFilePath()));
    const int topFd = ::open(top.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (topFd < 0) return;

    // Breadth first over folders named by their path below the top, each opened component by
    // component without following links, so that no more than two descriptors are open at once.
    using Path = std::vector<std::string>;
    const auto open = [topFd](const Path& path) {
        int fd = ::dup(topFd);
        for (const std::string& part : path) {
            if (fd < 0) break;
            const int next = OpenFolderAt(fd, part.c_str());
            ::close(fd);
            fd = next;
        }
        return fd;
    };
    std::vector<Path> folders{Path{}};
    std::vector<std::pair<Path, std::string>> doomed;
    for (std::size_t i = 0; i < folders.size(); ++i) {
        const int fd = open(folders[i]);
        if (fd < 0) continue;
        for (const Entry& e : ListFolder(fd)) {
            if (e.folder) {
                Path child = folders[i];
                child.push_back(e.name);
                folders.push_back(std::move(child));
            } else if (QString::fromStdString(e.name).compare(QLatin1String(".DS_Store"),
                                                               Qt::CaseInsensitive) == 0) {
                doomed.emplace_back(folders[i], e.name);
            }
        }
    }
    for (const auto& [path, name] : doomed) {
        const int fd = open(path);
        if (fd < 0) continue;
        ::unlinkat(fd, name.c_str(), 0);
        ::close(fd);
    }
    ::close(topFd);
}

void RemoveLeftoverTemporaryFolders(const QString& tempFolder) {
    static const QRegularExpression kLeftover(QStringLiteral("\\A%1([1-9][0-9]{0,9})-[A-Za-z0-9]{6}\\z")
                                                  .arg(QRegularExpression::escape(kTemporaryPrefix)));
    const QByteArray top = QFile::encodeName(QDir::cleanPath(QFileInfo(tempFolder).absoluteFilePath()));
    const int topFd = ::open(top.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (topFd < 0) return;
    const int work = ::dup(topFd);
    // The names first: nothing else in the folder is looked at.
    const auto name = [](const std::string& n) { return kLeftover.match(QFile::decodeName(QByteArray::fromStdString(n))); };
    const std::vector<Entry> entries = ListFolder(topFd, [&name](const std::string& n) { return name(n).hasMatch(); });
    if (work < 0) return;
    for (const Entry& e : entries) {
        if (!e.folder) continue;  // links and files are no folder of ours
        const QRegularExpressionMatch match = name(e.name);
        bool ok = false;
        const qint64 id = match.captured(1).toLongLong(&ok);
        if (!ok || id > std::numeric_limits<pid_t>::max() || id == ::getpid()) continue;
        struct stat st {};
        if (::fstatat(work, e.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(st.st_mode) ||
            st.st_uid != ::geteuid()) {
            continue;
        }
        // Only a process that is known not to exist; one of another user (EPERM) is alive.
        if (::kill(static_cast<pid_t>(id), 0) == 0 || errno != ESRCH) continue;
        DeleteAt(work, e.name);
    }
    ::close(work);
}

#else  // Windows: Qt's file functions, which report links and junctions without entering them.

void RemoveLeftoverTemporaryFolders(const QString&) {}

namespace {

bool IsLink(const QFileInfo& info) { return info.isSymLink() || info.isJunction(); }

}  // namespace

void DeleteRecursive(const QString& path) {
    if (path.isEmpty()) return;
    const QFileInfo info(path);
    if (!info.exists() && !IsLink(info)) return;
    if (!IsLink(info) && !info.isWritable()) return;
    if (IsLink(info) || !info.isDir()) {
        QFile::remove(info.absoluteFilePath());
        if (info.isDir()) QDir().rmdir(info.absoluteFilePath());
        return;
    }
    const QFileInfoList items = QDir(info.absoluteFilePath())
                                    .entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                                   QDir::NoDotAndDotDot);
    for (const QFileInfo& item : items) {
        if (item.isDir() && !IsLink(item)) DeleteRecursive(item.absoluteFilePath());
    }
    for (const QFileInfo& item : items) {
        if (!item.isDir() || IsLink(item)) {
            if (!QFile::remove(item.absoluteFilePath())) QDir().rmdir(item.absoluteFilePath());
        }
    }
    QDir().rmdir(info.absoluteFilePath());
}

void DeleteDSStoreFiles(const QString& folder) {
    const QFileInfo top(folder);
    if (folder.isEmpty() || !top.isDir() || IsLink(top)) return;
    QStringList folders{top.absoluteFilePath()};
    QStringList doomed;
    for (qsizetype i = 0; i < folders.size(); ++i) {
        const QFileInfoList items = QDir(folders.at(i)).entryInfoList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QFileInfo& item : items) {
            if (item.isDir() && !IsLink(item)) {
                folders.append(item.absoluteFilePath());
            } else if (item.fileName().compare(QLatin1String(".DS_Store"), Qt::CaseInsensitive) == 0) {
                doomed.append(item.absoluteFilePath());
            }
        }
    }
    for (const QString& file : doomed) QFile::remove(file);
}

#endif

}  // namespace kelvaronde::update
