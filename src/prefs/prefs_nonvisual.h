#pragma once
// The preferences window's non-visual controls: the look-up sockets, which the web look-ups
// drive and whose events reach the window's handlers, and the non-modal colour picker.

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>

class QColorDialog;
class QWidget;

namespace kelvaronde::prefs {

// A reply as a socket hands it to the window: the address asked, the HTTP status, the reply's
// headers and its content.
struct SocketReply {
    QString url;
    int status = 0;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray content;
};

// One look-up socket of the window (DataSocket, DataSocket1, HTTPSSocket1). It holds no
// connection of its own: the look-up code that runs a request reports through these signals,
// and the window's handlers receive them on the UI thread.
class LookupSocket final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    void PageReceived(const kelvaronde::prefs::SocketReply& reply);
    void Error(int code);
    void DownloadComplete(const kelvaronde::prefs::SocketReply& reply);
    void ReceiveProgress(qint64 received, qint64 total, const QByteArray& data);
};

// The non-modal colour picker (ColorPicker1): a colour panel opened on demand, without an
// opacity channel, whose choice is reported by ColorSelected.
class ColorPickerPanel final : public QObject {
    Q_OBJECT
public:
    explicit ColorPickerPanel(QWidget* owner);
    ~ColorPickerPanel() override;

    // Opens the panel (or brings it forward) with that title, start colour and geometry.
    void Open(const QString& title, const QColor& start, const QRect& geometry);
    // The panel while it exists (for tests).
    QColorDialog* Panel() const;

signals:
    void ColorSelected(const QColor& color);

private:
    QPointer<QWidget> mOwner;
    QPointer<QColorDialog> mPanel;
};

}  // namespace kelvaronde::prefs
