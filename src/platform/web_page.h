#pragma once
// Opening a web page in the user's browser: the one way the program shows a page of a web
// site (help pages, feedback, update notes). Only http and https addresses are opened; any
// other scheme (file:, a program's own scheme, ...) is refused, so that an address from a
// setting or a reply can never start a local program or open a local file. When the page
// cannot be shown the user is told so, with the address (any password in it left out), so
// that it can be opened by hand. Tests install a hook in place of the desktop's browser.

#include <QString>
#include <QUrl>

#include <functional>

namespace kelvaronde::platform {

enum class WebPageResult {
    Opened,          // handed to the browser
    NotAWebAddress,  // refused: not a valid http or https address with a host
    NoBrowser,       // the desktop could not start a browser for it
};

// Takes an address; true when it is a valid http or https address with a host.
bool IsWebAddress(const QUrl& url);

// Opens url in the desktop's browser (QDesktopServices::openUrl, or the installed hook).
// Returns what happened; in both failure cases the user has been told in a message box.
// Use on the UI thread.
WebPageResult OpenWebPage(const QUrl& url);

// The messages of the two failures; the address is shown without its password.
QString NoBrowserMessage(const QUrl& url);
QString NotAWebAddressMessage(const QUrl& url);

// Receives an address in place of the desktop's browser and answers whether a browser took
// it. Installs hook (an empty hook restores the desktop's browser); returns the hook it
// replaced.
using BrowserHook = std::function<bool(const QUrl& url)>;
BrowserHook SetBrowserHook(BrowserHook hook);

}  // namespace kelvaronde::platform
