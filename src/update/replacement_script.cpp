/*
 * Turns a script template into the replacement script for one installation, and lists what the
 * update holds. FillScript walks the template line by line. An ordinary line goes through
 * Substitute with the base values. A block between marker lines is copied once per name, and its
 * lines are filled through a lookup that adds the block's placeholder and the copy's number before
 * falling back to the same base values. Substitute hands every value that is not a number to
 * Quote, so all text reaches the script quoted for its kind. GetManifest and GetEntries read the
 * unpacked update's folder to give the names that the blocks repeat over.
 */
#include "update/replacement_script.h"

#include <QDir>
#include <QFileInfo>

#include <functional>

namespace kelvaronde::update {

namespace {

#include "update/replacement_script_templates.inc"

// A block of the template that is repeated for each name of a list: its marker lines and the
// placeholder that gives the name in each copy.
struct Repeated {
    // A line opens the block when it contains this text anywhere, not only when the whole line
    // equals it.
    QLatin1String begin;
    QLatin1String end;
    // The placeholder name, without the surrounding @@, that each copy fills with its list item;
    // inside one kind of block the other kind's placeholder is unknown and fails the fill.
    QLatin1String placeholder;
};
// Repeated over the manifest, the update's top-level items.
constexpr Repeated kItemBlock{QLatin1String("BEGIN PSEUDO-ARRAY"), QLatin1String("END PSEUDO-ARRAY"),
                              QLatin1String("OTHER_NAME")};
// Repeated over the entries, the update's items at every depth.
constexpr Repeated kEntryBlock{QLatin1String("BEGIN ENTRY-ARRAY"), QLatin1String("END ENTRY-ARRAY"),
                               QLatin1String("ENTRY")};

// A placeholder's value: a text, quoted for the script's kind, or a number written bare.
struct Value {
    QString text;
    // True only for APP_PID, WAIT_PASSES and ITEM_NUMBER; such text is inserted bare and never
    // passed to Quote.
    bool number = false;
};
using Lookup = std::function<std::optional<Value>(QStringView name)>;

// Quotes one text value for kind, or gives nothing when it cannot be written safely.
std::optional<QString> Quote(ScriptKind kind, const QString& text, QString& why) {
    // A NUL is refused for both kinds, before any quoting is tried.
    if (text.contains(QChar(u'\0'))) {
        why = QStringLiteral("holds a NUL character");
        return std::nullopt;
    }
    if (kind == ScriptKind::Shell) {
        QString inner = text;
        // Each single quote closes the quotes, adds an escaped quote and reopens them, so it's
        // becomes 'it'\''s'; inside POSIX single quotes nothing else is special.
        inner.replace(u'\'', QStringLiteral("'\\''"));
        return u'\'' + inner + u'\'';
    }
    // Batch: the template's SET "NAME=value" quotes hold the value; the command interpreter
    // reads "%%" as one "%", and nothing else inside the quotes is special.
    if (text.contains(u'"') || text.contains(u'\r') || text.contains(u'\n')) {
        why = QStringLiteral("holds a double quote or a line break");
        return std::nullopt;
    }
    // Example: 50% is written as 50%% and read back by the interpreter as 50%.
    QString doubled = text;
    doubled.replace(u'%', QStringLiteral("%%"));
    return doubled;
}

// Replaces every "@@NAME@@" of line in one pass from left to right; inserted values are never
// read again. Gives nothing (and the reason in why) for an unknown placeholder or a value that
// cannot be quoted.
std::optional<QString> Substitute(ScriptKind kind, const QString& line, const Lookup& lookup, QString& why) {
    QString out;
    qsizetype from = 0;
    for (;;) {
        // Placeholders pair up from the left: the first @@ opens one and the next @@ closes it.
        const qsizetype open = line.indexOf(QLatin1String("@@"), from);
        if (open < 0) break;
        const qsizetype close = line.indexOf(QLatin1String("@@"), open + 2);
        // An unpaired @@ ends the scan, and it stays in the output as plain text along with the
        // rest of the line.
        if (close < 0) break;
        const QStringView name = QStringView(line).mid(open + 2, close - open - 2);
        const std::optional<Value> value = lookup(name);
        // An empty name, from @@@@, also goes to lookup and fails as unknown.
        if (!value) {
            why = QStringLiteral("unknown placeholder %1").arg(name.toString());
            return std::nullopt;
        }
        // The text between the previous placeholder and this one is copied unchanged.
        out += QStringView(line).mid(from, open - from);
        if (value->number) {
            out += value->text;
        } else {
            QString reason;
            const std::optional<QString> quoted = Quote(kind, value->text, reason);
            if (!quoted) {
                why = QStringLiteral("the value of %1 %2").arg(name.toString(), reason);
                return std::nullopt;
            }
            out += *quoted;
        }
        // Scanning resumes in the template line after the closing @@, never inside the inserted
        // value, so a value holding @@ is not expanded.
        from = close + 2;
    }
    out += QStringView(line).mid(from);
    return out;
}

// Maps each placeholder that any template line may use to its field of ScriptValues; any other
// name gives nothing, which Substitute reports as unknown. ITEM_NUMBER and the block placeholders
// are absent here, so they fail outside a block.
std::optional<Value> BaseValue(const ScriptValues& v, QStringView name) {
    const auto text = [](const QString& t) { return Value{t, false}; };
    const auto number = [](std::int64_t n) { return Value{QString::number(n), true}; };
    if (name == u"APP_NAME") return text(v.appName);
    if (name == u"APP_PARENT") return text(v.appParent);
    if (name == u"APP_VERSION") return text(v.appVersion);
    if (name == u"NEW_APP_NAME") return text(v.newAppName);
    if (name == u"NEW_APP_PARENT") return text(v.newAppParent);
    if (name == u"TEMP_FOLDER") return text(v.tempFolder);
    if (name == u"DECOMPRESSED_FOLDER") return text(v.decompressedFolder);
    if (name == u"PID_FILE_PATH") return text(v.pidFilePath);
    if (name == u"APP_PID") return number(v.pid);
    if (name == u"STARTED_ON") return text(v.startedOn);
    if (name == u"BACKUP_STAMP") return text(v.backupStamp);
    if (name == u"WAIT_PASSES") return number(v.waitPasses);
    return std::nullopt;
}

}  // namespace

ScriptKind PlatformScriptKind() {
#if defined(Q_OS_WIN)
    return ScriptKind::Batch;
#else
    return ScriptKind::Shell;
#endif
}

QString ScriptFileName(ScriptKind kind) {
    return kind == ScriptKind::Batch ? QStringLiteral("zelk_updater.bat") : QStringLiteral("zelk_updater.sh");
}

// Each template is decoded from UTF-8 once, on the first call, and the same object is returned on
// every later call.
const QString& ScriptTemplate(ScriptKind kind) {
    static const QString batch = QString::fromUtf8(kBatchTemplate);
    static const QString shell = QString::fromUtf8(kShellTemplate);
    return kind == ScriptKind::Batch ? batch : shell;
}

std::optional<QString> FillScript(ScriptKind kind, const QString& templateText, const ScriptValues& values,
                                  const QStringList& manifest, const QStringList& entries, QString* error) {
    // Holds the reason from the failing Substitute until fail copies it into error.
    QString why;
    const auto fail = [&](const QString& reason) -> std::optional<QString> {
        if (error != nullptr) *error = reason;
        return std::nullopt;
    };
    const Lookup base = [&values](QStringView name) { return BaseValue(values, name); };

    // Splitting on LF keeps an empty last item when the template ends with a line break, so the
    // join below also ends the script with one; for example, "a\nb\n" gives a CR LF b CR LF for
    // Batch.
    const QStringList lines = templateText.split(u'\n');
    QStringList out;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // The item marker is checked first; the entry marker is looked for only on lines without
        // the item marker.
        const Repeated* block = lines.at(i).contains(kItemBlock.begin)    ? &kItemBlock
                                : lines.at(i).contains(kEntryBlock.begin) ? &kEntryBlock
                                                                          : nullptr;
        if (block == nullptr) {
            const std::optional<QString> filled = Substitute(kind, lines.at(i), base, why);
            if (!filled) return fail(why);
            out.append(*filled);
            continue;
        }
        // One copy of the block for each name of its list; the marker lines go.
        const QStringList& names = block == &kItemBlock ? manifest : entries;
        // Finds the first following line that holds this block's end marker; blocks do not nest,
        // so another opener inside is copied as an ordinary line of the block.
        qsizetype end = i + 1;
        while (end < lines.size() && !lines.at(end).contains(block->end)) ++end;
        if (end == lines.size()) return fail(QStringLiteral("a block without its end marker"));
        // With an empty list this loop runs zero times and only the jump below applies, so the
        // whole block disappears.
        for (qsizetype n = 0; n < names.size(); ++n) {
            const QString& name = names.at(n);
            // n is captured by value so each copy keeps its own number; name refers into the list,
            // which outlives the lookup.
            const Lookup inBlock = [&, n](QStringView key) -> std::optional<Value> {
                if (key == block->placeholder) return Value{name, false};
                // Example: the third name of the list gives ITEM_NUMBER 3.
                if (key == u"ITEM_NUMBER") return Value{QString::number(n + 1), true};
                return BaseValue(values, key);
            };
            for (qsizetype b = i + 1; b < end; ++b) {
                const std::optional<QString> filled = Substitute(kind, lines.at(b), inBlock, why);
                if (!filled) return fail(why);
                out.append(*filled);
            }
        }
        // Jumps to the end marker; the loop's ++i then steps past it, so neither marker line is
        // written.
        i = end;
    }
    return out.join(kind == ScriptKind::Batch ? QStringLiteral("\r\n") : QStringLiteral("\n"));
}

QStringList GetManifest(const QString& folder, const QString& executableName) {
#if defined(Q_OS_WIN)
    const Qt::CaseSensitivity sameName = Qt::CaseInsensitive;
#else
    const Qt::CaseSensitivity sameName = Qt::CaseSensitive;
#endif
    QStringList names;
    // Hidden and system entries are included, so the script also backs up and replaces them;
    // QDir::Name sorting fixes the order of the block copies and their numbers.
    const QStringList entries = QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& name : entries) {
        if (name.compare(executableName, sameName) == 0) continue;
        if (name.compare(QLatin1String(".DS_Store"), Qt::CaseInsensitive) == 0) continue;
        names.append(name);
    }
    return names;
}

namespace {

// Appends the entries below folder (whose path relative to the update's folder is prefix) in
// the order of GetEntries.
void AppendEntriesBelow(const QString& folder, const QString& prefix, QStringList& entries) {
    // Uses the same filter and sort as GetManifest, but nothing is left out here: the executable
    // and .DS_Store are excluded only at the top level.
    const QFileInfoList inside = QDir(folder).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& info : inside) {
        // Example: prefix lib and child b give lib/b on POSIX and lib\b on Windows, and that path
        // becomes the prefix for what lies inside b.
        const QString relative = prefix + QDir::separator() + info.fileName();
        entries.append(relative);
        // A link to a folder is listed but not descended, so the walk never leaves the update's
        // folder through a link and cannot loop.
        if (info.isDir() && !info.isSymLink()) AppendEntriesBelow(info.filePath(), relative, entries);
    }
}

}  // namespace

QStringList GetEntries(const QString& folder, const QString& executableName) {
    QStringList entries;
    for (const QString& item : GetManifest(folder, executableName)) {
        entries.append(item);
        const QFileInfo info(folder + u'/' + item);
        // Each top-level folder is followed at once by everything below it, depth first, for
        // example lib, lib/a, lib/b, lib/b/c, then the next item.
        if (info.isDir() && !info.isSymLink()) AppendEntriesBelow(info.filePath(), item, entries);
    }
    return entries;
}

QString ShellPathQuote(const QString& path) {
    // cleanPath removes "." and ".." parts and doubled separators before the separators are made
    // native.
    QString clean = QDir::toNativeSeparators(QDir::cleanPath(path));
    const QChar separator = QDir::separator();
    while (clean.size() > 1 && clean.endsWith(separator)) clean.chop(1);
    return clean;
}

}  // namespace kelvaronde::update
