#include "info/about_window.h"

#include <QCloseEvent>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QUrl>

#include "app/app.h"
#include "info/shared_window.h"
#include "platform/text_fit.h"

namespace kelvaronde::info {
namespace {

QPointer<wAbout> g_about;

// The build's web site as the window shows it: its host name alone ("www.example.org" for
// "https://www.example.org/"), or a bare host as it is given. Empty when the build names no
// web site.
QString WebAddressText() {
    const QString configured = app::ProgramWebHost().trimmed();
    if (configured.isEmpty()) return {};
    const QString host = QUrl(configured).host();
    if (!host.isEmpty()) return host;
    return QUrl(QStringLiteral("https://") + configured).host();
}

QLabel* AddLabel(QWidget* parent, const char* name, const QString& text, const QRect& geometry,
                 Qt::Alignment alignment) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(geometry);
    label->setAlignment(alignment);
    return label;
}

}  // namespace

QString VersionLine(int major, int minor, int revision, int build) {
    return QStringLiteral("version %1.%2.%3 build %4").arg(major).arg(minor).arg(revision).arg(build);
}

wAbout::wAbout() : QDialog(nullptr) {
    setAttribute(Qt::WA_DeleteOnClose);
    Layout();
    CreateControls();
}

void wAbout::Layout() {
    setObjectName(QStringLiteral("wAbout"));
    setWindowTitle(QStringLiteral("About Kelvaronde"));
    // A dialog box with a close box only; not resizable.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setModal(false);
    setFixedSize(306, 230);
}

void wAbout::CreateControls() {
    mButton = new QPushButton(QStringLiteral("OK"), this);
    mButton->setObjectName(QStringLiteral("PushButton1"));
    mButton->setGeometry(121, 190, 80, 20);
    mButton->setDefault(true);
    connect(mButton, &QPushButton::clicked, this, &wAbout::PushButton1_Action);

    QLabel* name = AddLabel(this, "Label1", QStringLiteral("Kelvaronde"), QRect(20, 7, 266, 55),
                            Qt::AlignCenter);
    // Text sizes are in the units of the window geometry.
    QFont big = name->font();
    big.setPixelSize(36);
    big.setBold(true);
    name->setFont(big);

    mVersion = AddLabel(this, "lblVer", QString(), QRect(20, 74, 266, 20), Qt::AlignCenter);
    QFont versionFont = mVersion->font();
    versionFont.setPixelSize(12);
    mVersion->setFont(versionFont);

    AddLabel(this, "Label3", QStringLiteral("\u00A9 The Kelvaronde developers"),
             QRect(20, 134, 266, 20), Qt::AlignCenter);
    // The web address; a build without a web site shows none.
    QLabel* web = AddLabel(this, "Label4", WebAddressText(), QRect(113, 158, 100, 20),
                           Qt::AlignLeft | Qt::AlignVCenter);
    web->setVisible(!web->text().isEmpty());
}

void wAbout::Event_Open() {
    const app::App& application = app::AppInstance();
    mVersion->setText(VersionLine(application.MajorVersion(), application.MinorVersion(),
                                  application.BugVersion(), application.NonReleaseVersion()));
    // Every text is set: each shows whole at the desktop's font, and the frame the title.
    platform::FitTextBoxes(this);
    platform::FitTitle(this);
}

void wAbout::PushButton1_Action() { close(); }

void wAbout::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void wAbout::closeEvent(QCloseEvent* event) {
    mClosed = true;
    QDialog::closeEvent(event);
}

wAbout* wAboutInstance() { return SharedInstance(g_about); }

wAbout* OpenAbout() { return OpenWindow(g_about); }

}  // namespace kelvaronde::info
