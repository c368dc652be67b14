/*
 * Opens only valid http or https addresses that have a host, through the installed hook or else
 * the desktop's URL handler. A refused address or a failed open shows a message naming the address
 * and returns the matching result. The hook is a function-local static that SetBrowserHook
 * replaces with std::exchange, handing back the previous one.
 */
#include "platform/web_page.h"

#include <QDesktopServices>

#include <utility>

#include "platform/message.h"

namespace kelvaronde::platform {
namespace {

BrowserHook& Hook() {
    static BrowserHook hook;
    return hook;
}

QString Shown(const QUrl& url) {
    // RemovePassword drops only the password from the shown address, so the user name and host
    // still appear in messages.
    return url.toDisplayString(QUrl::RemovePassword);
}

}  // namespace

bool IsWebAddress(const QUrl& url) {
    if (!url.isValid() || url.host().isEmpty()) return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

QString NoBrowserMessage(const QUrl& url) {
    return QStringLiteral("No web browser could be opened. To read the page, open this address "
                          "in your browser:\n%1")
        .arg(Shown(url));
}

QString NotAWebAddressMessage(const QUrl& url) {
    return QStringLiteral("This address is not a web page and was not opened:\n%1").arg(Shown(url));
}

WebPageResult OpenWebPage(const QUrl& url) {
    if (!IsWebAddress(url)) {
        ShowMessage(NotAWebAddressMessage(url));
        return WebPageResult::NotAWebAddress;
    }
    const BrowserHook& hook = Hook();
    const bool opened = hook ? hook(url) : QDesktopServices::openUrl(url);
    if (!opened) {
        ShowMessage(NoBrowserMessage(url));
        return WebPageResult::NoBrowser;
    }
    return WebPageResult::Opened;
}

BrowserHook SetBrowserHook(BrowserHook hook) {
    return std::exchange(Hook(), std::move(hook));
}

}  // namespace kelvaronde::platform
