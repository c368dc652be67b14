// The preferences window's non-visual controls.

#include "prefs/prefs_nonvisual.h"

#include <QColorDialog>

namespace kelvaronde::prefs {

// Parenting to the owner makes the picker die with the window. mOwner becomes null if the owner
// goes first.
ColorPickerPanel::ColorPickerPanel(QWidget* owner) : QObject(owner), mOwner(owner) {}

ColorPickerPanel::~ColorPickerPanel() {
    // The dialog's parent is the owner, so it may already have been destroyed along with it. It is
    // deleted only while the pointer still holds it.
    if (!mPanel.isNull()) delete mPanel.data();
}

void ColorPickerPanel::Open(const QString& title, const QColor& start, const QRect& geometry) {
    // The dialog is made once and then reused, so its colorSelected connection is made only once.
    // Later opens only reset the colour.
    if (mPanel.isNull()) {
        mPanel = new QColorDialog(start, mOwner);
        mPanel->setOption(QColorDialog::ShowAlphaChannel, false);
        mPanel->setModal(false);
        connect(mPanel.data(), &QColorDialog::colorSelected, this, &ColorPickerPanel::ColorSelected);
    } else {
        mPanel->setCurrentColor(start);
    }
    mPanel->setWindowTitle(title);
    // The panel never comes out smaller than its own layout allows.
    mPanel->move(geometry.topLeft());
    mPanel->resize(mPanel->sizeHint().expandedTo(geometry.size()));
    mPanel->show();
    mPanel->raise();
}

QColorDialog* ColorPickerPanel::Panel() const { return mPanel.data(); }

}  // namespace kelvaronde::prefs
