#pragma once
// A modal question with two answers: a message, an explanation below it, an action button and
// a cancel button ("Try Again" / "Later", "Proceed" / Cancel). Tests install a hook that
// answers instead of a box, like the message hook of message.h.

#include <QString>

#include <functional>

class QWidget;

namespace kelvaronde::platform {

struct Question {
    QString message;        // the main text
    QString explanation;    // the smaller text below it; may be empty
    QString actionCaption;  // the button that means yes
    QString cancelCaption;  // the button that means no; empty: the platform's own "Cancel"
    QWidget* parent = nullptr;  // the window it is shown over; null: none
};

// Returns the answer to a question: true only when the action button was pressed (closing the
// box any other way counts as the cancel button).
using QuestionHook = std::function<bool(const Question& question)>;

// Shows question modally and returns true when the user pressed the action button. With a
// hook installed, returns the hook's answer at once.
bool Ask(const Question& question);

// Installs hook (an empty hook restores the box); returns the hook it replaced.
QuestionHook SetQuestionHook(QuestionHook hook);

}  // namespace kelvaronde::platform
