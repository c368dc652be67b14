/*
 * Shows the built-in Markdown guide in a top-level window with a read-only text browser and a
 * Close button; the text is loaded only when Event_Open runs. One window is shared through the
 * guarded pointer g_guide: wUserGuideInstance builds a new window when none is held or the held
 * one has closed, and OpenUserGuide only looks. closeEvent sets the closed flag, so the shared
 * helpers treat a closing window as gone before its deferred delete clears the pointer.
 */
#include "info/user_guide_window.h"

#include <QCloseEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "info/shared_window.h"

// Registers the guide's resource. The library is static, so nothing would pull the resource's
// object file into the program on its own; Qt's macro must stand outside any namespace.
static void InitUserGuideResource() {
    // The static's initializer runs once, so only the first call registers the resource and later
    // calls do nothing.
    static const bool registered = [] {
        Q_INIT_RESOURCE(user_guide);
        return true;
    }();
    (void)registered;
}

namespace kelvaronde::info {
namespace {

QPointer<wUserGuide> g_guide;

constexpr const char* kGuideResource = ":/kelvaronde/user-guide.md";

}  // namespace

QString UserGuideText() {
    InitUserGuideResource();
    QFile file(QString::fromLatin1(kGuideResource));
    // A missing or unreadable resource gives an empty string, which Event_Open turns into a
    // notice.
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

wUserGuide::wUserGuide() : QWidget(nullptr) {
    setObjectName(QStringLiteral("wUserGuide"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Kelvaronde Instructions"));
    // With no parent, Qt::Window keeps the guide a separate top-level window.
    setWindowFlags(Qt::Window);
    resize(560, 640);

    mText = new QTextBrowser(this);
    mText->setObjectName(QStringLiteral("txtGuide"));
    mText->setReadOnly(true);
    // The guide names no pages to follow; nothing in it opens anything.
    mText->setOpenLinks(false);
    mText->setOpenExternalLinks(false);

    mButton = new QPushButton(QStringLiteral("Close"), this);
    mButton->setObjectName(QStringLiteral("PushButton1"));
    mButton->setAutoDefault(false);
    connect(mButton, &QPushButton::clicked, this, &wUserGuide::PushButton1_Action);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    buttons->addWidget(mButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(mText, 1);
    layout->addLayout(buttons);
}

void wUserGuide::Event_Open() {
    const QString guide = UserGuideText();
    if (guide.isEmpty()) {
        mText->setPlainText(QStringLiteral("The user guide is missing from this build."));
    } else {
        mText->setMarkdown(guide);
    }
    // Setting new content can leave the view elsewhere, so the cursor goes back to the first line.
    mText->moveCursor(QTextCursor::Start);
}

void wUserGuide::PushButton1_Action() { close(); }

void wUserGuide::keyPressEvent(QKeyEvent* event) {
    // Only a bare Escape closes; Escape with any modifier goes to QWidget's handling.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        PushButton1_Action();
        return;
    }
    QWidget::keyPressEvent(event);
}

void wUserGuide::closeEvent(QCloseEvent* event) {
    // WA_DeleteOnClose deletes the widget only later, so this flag lets SharedInstance build a
    // fresh window in the meantime.
    mClosed = true;
    QWidget::closeEvent(event);
}

wUserGuide* wUserGuideInstance() { return SharedInstance(g_guide); }

wUserGuide* OpenUserGuide() { return OpenWindow(g_guide); }

}  // namespace kelvaronde::info
