/*
 * Answers a two-way question in one of three ways. An installed hook answers at once. Without a
 * widget application the message is logged as a warning and the answer is no. Otherwise a modal
 * box opens with the action button as the default and the cancel button bound to Escape. The hook
 * is a function-local static that SetQuestionHook swaps.
 */
#include "platform/question.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QtGlobal>

#include <utility>

namespace kelvaronde::platform {
namespace {

QuestionHook& Hook() {
    static QuestionHook hook;
    return hook;
}

}  // namespace

bool Ask(const Question& question) {
    if (const QuestionHook& hook = Hook()) return hook(question);
    // Without a widget application there is no one to answer.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
        qWarning("%s", qUtf8Printable(question.message));
        return false;
    }
    QMessageBox box(QMessageBox::NoIcon, QGuiApplication::applicationDisplayName(), question.message,
                    QMessageBox::NoButton, question.parent);
    if (!question.explanation.isEmpty()) box.setInformativeText(question.explanation);
    QPushButton* action = box.addButton(question.actionCaption, QMessageBox::AcceptRole);
    // An empty caption falls back to the standard Cancel button, so the box always has an escape
    // button.
    QPushButton* cancel = question.cancelCaption.isEmpty()
                              ? box.addButton(QMessageBox::Cancel)
                              : box.addButton(question.cancelCaption, QMessageBox::RejectRole);
    box.setDefaultButton(action);
    box.setEscapeButton(cancel);
    box.exec();
    // Any way of ending the box other than the action button, Escape included, answers false.
    return box.clickedButton() == action;
}

QuestionHook SetQuestionHook(QuestionHook hook) { return std::exchange(Hook(), std::move(hook)); }

}  // namespace kelvaronde::platform
