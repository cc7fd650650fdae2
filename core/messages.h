#pragma once
// The one narrow door through which the program asks and tells the user.
// The program answers it with real message boxes; tests script the answers.

#include <QString>

#include <functional>
#include <optional>

namespace triptona {

// The button of a question that Enter chooses.
enum class DefaultButton { Yes, No };

class Messages {
public:
    virtual ~Messages() = default;

    // Information with the single button OK.
    virtual void information(const QString& text) = 0;
    // Question with Yes and No; true only when the user chose Yes. A question
    // whose Yes destroys something makes No the default button.
    bool confirm(const QString& text, DefaultButton defaultButton = DefaultButton::Yes) {
        return askYesNo(text, defaultButton);
    }
    // Error with the single button OK (an unreadable number).
    virtual void error(const QString& text) = 0;
    // The application's general error display: error box with the application's
    // title and the text as given by withFinalStop().
    virtual void generalError(const QString& text) = 0;
    // One-line input box; the edited text on OK, nothing on Cancel.
    virtual std::optional<QString> askText(const QString& caption, const QString& prompt,
                                           const QString& preset) = 0;

protected:
    // The question of confirm(), with the default button it names.
    virtual bool askYesNo(const QString& text, DefaultButton defaultButton) = 0;
};

// The general error display's rule: a full stop is appended when the last
// character sorts after '.' (letters, digits); ".", ")" or "!" stay as they are.
QString withFinalStop(const QString& text);

// Runs one user-interface handler. Any failure inside it ends the handler and
// reaches the general error display here, the single place that catches them;
// whatever the handler did before the failure stays done.
void runHandler(Messages& messages, const std::function<void()>& handler);

// Runs handler and catches what runHandler catches: the failure that ended
// it, in the words the general error display is given, or nothing when it ran
// to its end.
std::optional<QString> failureOf(const std::function<void()>& handler);

} // namespace triptona
