#include "platform/message.h"

#include "platform/termination.h"

#include <QApplication>
#include <QMessageBox>
#include <QtGlobal>

#include <utility>

namespace kelvaronde::platform {
namespace {

MessageHook& Hook() {
    static MessageHook hook;
    return hook;
}

}  // namespace

void ShowMessage(const QString& text) {
    if (const MessageHook& hook = Hook()) {
        hook(text);
        return;
    }
    // Without a widget application there is nothing to show a box on; once the program has
    // been asked to stop, a box would hold up its end, and nobody is there to read it.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr || TerminationRequested()) {
        qWarning("%s", qUtf8Printable(text));
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, QGuiApplication::applicationDisplayName(), text,
                    QMessageBox::Ok);
    box.exec();
}

MessageHook SetMessageHook(MessageHook hook) {
    return std::exchange(Hook(), std::move(hook));
}

}  // namespace kelvaronde::platform
